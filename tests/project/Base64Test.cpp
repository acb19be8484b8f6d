/*
 * Checks StrToBase64 and Base64ToStr against Qt's own toBase64. Characters up to U+00FF go out as
 * one byte each, higher ones as their UTF-8 bytes, and decoding maps each byte back to one Latin-1
 * character. Bad input raises EError with one of two fixed messages.
 */
#include "project/Base64.h"
#include "project/Errors.h"

#include "ProjectTestUtil.h"

TEST(Base64, EncodesShortAndLongInputs)
{
    // An empty string encodes to "A===" rather than to nothing, and "A===" decodes back to the
    // empty string.
    const std::pair<QString, const char *> cases[] = {
        {QString(), "A==="},
        {QStringLiteral("A"), "QQ=="},
        {QStringLiteral("AB"), "QUI="},
        {QStringLiteral("ABC"), "QUJD"},
        {QStringLiteral("ABCD"), "QUJDRA=="},
        {QStringLiteral("{\\rtf1\\ansi Hello\\par}"), "e1xydGYxXGFuc2kgSGVsbG9ccGFyfQ=="},
        {QStringLiteral("\u00e9"), "6Q=="}, // one byte per Latin-1 character
    };
    for (const auto &[text, base64] : cases) {
        EXPECT_EQ(StrToBase64(text), QLatin1String(base64)) << text.toStdString();
        EXPECT_EQ(Base64ToStr(QLatin1String(base64)), text) << base64;
    }
}

TEST(Base64, EveryByteValueRoundTrips)
{
    QString all;
    for (int i = 0; i < 256; ++i)
        all += QChar(char16_t(i));
    EXPECT_EQ(StrToBase64(all), QString::fromLatin1(all.toLatin1().toBase64()));
    EXPECT_EQ(Base64ToStr(StrToBase64(all)), all);
}

TEST(Base64, CharactersAboveLatin1AreWrittenAsUtf8Bytes)
{
    const QString text = QStringLiteral("a\u4e2d\U0001F600");
    EXPECT_EQ(StrToBase64(text), QString::fromLatin1(text.toUtf8().toBase64()));
    // Decoding does not rebuild the UTF-8 text: each byte becomes one character, so the round trip
    // yields the UTF-8 bytes as Latin-1 characters.
    EXPECT_EQ(Base64ToStr(StrToBase64(text)), QString::fromLatin1(text.toUtf8()));
}

TEST(Base64, RejectsIllegalInput)
{
    // The length check comes first: the empty string, 3, 5 and 5 characters fail on length even
    // when a space is the real fault. Padding before data, or a block of padding alone, fails the
    // character check.
    const std::pair<const char *, const char *> cases[] = {
        {"", "Base64ToStr: illegal input length!"},           {"QQ=", "Base64ToStr: illegal input length!"},
        {"QUJDR", "Base64ToStr: illegal input length!"},      {"QU JD", "Base64ToStr: illegal input length!"},
        {"QU@D", "Base64ToStr: illegal character in input!"}, {"Q=JD", "Base64ToStr: illegal character in input!"},
        {"====", "Base64ToStr: illegal character in input!"},
    };
    for (const auto &[input, message] : cases) {
        try {
            Base64ToStr(QLatin1String(input));
            ADD_FAILURE() << "no error for " << input;
        } catch (const EError &e) {
            EXPECT_EQ(e.Message(), QLatin1String(message)) << input;
        }
    }
}
