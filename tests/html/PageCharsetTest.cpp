// Every page in the charset it declares: text in four scripts, through every
// Encoding and every HTMLFilesEncoding, read back as a browser reads the
// page's own declaration.

#include "PageLinks.h"
#include "html/GalleryOutputs.h"
#include "html/ImagePages.h"
#include "html/OutputNames.h"
#include "html/ThumbPages.h"
#include "project/Project.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <optional>

namespace {

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The decoder browsers use for a charset name (the Encoding Standard's
// labels): the Western names read as Windows-1252, gb2312 as GBK, euc-kr
// and Shift_JIS as the Windows code pages. x-mac-greek has no decoder in
// browsers nor in the C library; a page that names it must be ASCII, which
// every browser's default reads the same.
const char *DecoderName(const QString &charset)
{
    const QString name = charset.toLower();
    static const struct
    {
        const char *charset, *decoder;
    } names[] = {
        {"iso-8859-1", "WINDOWS-1252"},
        {"windows-1252", "WINDOWS-1252"},
        {"gb2312", "GBK"},
        {"euc-kr", "CP949"},
        {"shift_jis", "CP932"},
        {"x-mac-ce", "MAC-CENTRALEUROPE"},
        {"x-mac-cyrillic", "MAC-CYRILLIC"},
        {"x-mac-greek", "ASCII"},
        {"utf-16le", "UTF-16LE"},
        {"utf-16be", "UTF-16BE"},
    };
    for (const auto &n : names) {
        if (name == QLatin1String(n.charset))
            return n.decoder;
    }
    static QByteArray other;
    other = name.toLatin1();
    return other.constData();
}

// The bytes decoded by the named decoder; nothing when they are not valid
// in it.
std::optional<QString> Decode(const QByteArray &bytes, const char *decoder)
{
    const iconv_t cd = iconv_open("UTF-8", decoder);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray out(bytes.size() * 4 + 16, '\0');
    char *in = const_cast<char *>(bytes.constData());
    std::size_t inLeft = std::size_t(bytes.size());
    char *o = out.data();
    std::size_t oLeft = std::size_t(out.size());
    const bool ok = iconv(cd, &in, &inLeft, &o, &oLeft) != std::size_t(-1);
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.truncate(o - out.data());
    return QString::fromUtf8(out);
}

// The charset a page declares in its first line (read as ASCII, or as
// UTF-16 after its byte order mark).
QString DeclaredCharset(const QByteArray &bytes)
{
    QString head = QString::fromLatin1(bytes.left(1024));
    if (bytes.startsWith("\xFF\xFE"))
        head = *Decode(bytes.left(2048), "UTF-16LE");
    else if (bytes.startsWith("\xFE\xFF"))
        head = *Decode(bytes.left(2048), "UTF-16BE");
    static const QRegularExpression charset(QStringLiteral("charset=([A-Za-z0-9_-]+)\""));
    return charset.match(head).captured(1);
}

// Script strings hold \uXXXX escapes where markup holds references.
QString WithoutScriptEscapes(const QString &text)
{
    static const QRegularExpression escape(QStringLiteral("\\\\u([0-9a-fA-F]{4})"));
    QString result;
    qsizetype last = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += text.mid(last, m.capturedStart() - last);
        result += QChar(char16_t(m.captured(1).toUInt(nullptr, 16)));
        last = m.capturedEnd();
    }
    return result + text.mid(last);
}

TGalleryOutputs NamedOutputs(const TProject &project)
{
    TGalleryOutputs outputs;
    outputs.ImagesDir = ImagesDir(project);
    outputs.ThumbsDir = ThumbsDir(project);
    GetOutputFileNames(project, outputs);
    for (TOutputEntry &e : outputs.Entries)
        e.ImageWidth = e.ImageHeight = e.ThumbWidth = e.ThumbHeight = 10;
    return outputs;
}

} // namespace

TEST(PageCharset, EveryPageReadsBackByItsDeclaredCharset)
{
    const QString title = U("Wakacje \u2013 \u0141\u00f3d\u017a, \u041c\u043e\u0441\u043a\u0432\u0430, "
                            "\u0391\u03b8\u03ae\u03bd\u03b1, \u5bcc\u58eb\u5c71");
    const QString description =
        U("Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144; "
          "\u041f\u0440\u0438\u0432\u0435\u0442; \u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1; "
          "\u5199\u771f\u3067\u3059");
    const QString fileName = U("\u0141\u00f3d\u017a \u041c\u043e\u0441\u043a\u0432\u0430 "
                               "\u0391\u03b8\u03ae\u03bd\u03b1 \u5bcc\u58eb\u5c71.jpg");

    for (int encoding = 0; encoding < 20; ++encoding) {
        for (const THTMLFilesEncoding files : {hfeANSI, hfeUTF8, hfeUTF8BOM, hfeUnicode, hfeUnicodeBE}) {
            for (const bool slideShow : {false, true}) {
                QTemporaryDir target;
                ASSERT_TRUE(target.isValid());
                TProject project;
                project.TargetDir = target.path() + u'/';
                project.Encoding = encoding;
                project.HTMLFilesEncoding = files;
                project.DocTitle = title;
                project.imSlideShow = slideShow;
                project.imShowDescription = true;
                project.ThumbDescription = ttShortDescription;
                project.ThumbALT = ttFileName;
                TFileInfo entry(QStringLiteral("/p/") + fileName);
                entry.Description = description;
                project.FilesList.push_back(entry);
                const TGalleryOutputs outputs = NamedOutputs(project);
                if (!slideShow)
                    BuildThumbPages(project, outputs);
                BuildImagePages(project, outputs);

                const QStringList pages = QDir(target.path()).entryList({QStringLiteral("*.html")}, QDir::Files);
                ASSERT_EQ(pages.size(), slideShow ? 1 : 2);
                for (const QString &page : pages) {
                    const std::string where = QStringLiteral("Encoding %1, HTMLFilesEncoding %2, %3")
                                                  .arg(encoding)
                                                  .arg(int(files))
                                                  .arg(page)
                                                  .toStdString();
                    QFile file(target.filePath(page));
                    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                    const QByteArray bytes = file.readAll();
                    const QString charset = DeclaredCharset(bytes);
                    ASSERT_FALSE(charset.isEmpty()) << where;
                    const std::optional<QString> decoded = Decode(bytes, DecoderName(charset));
                    ASSERT_TRUE(decoded.has_value()) << where << ": not " << charset.toStdString();
                    const QString text = WithoutScriptEscapes(WithoutReferences(*decoded));
                    EXPECT_TRUE(text.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")))
                        << where << " (" << charset.toStdString() << ")";
                    EXPECT_TRUE(text.contains(description)) << where << " (" << charset.toStdString() << ")";
                    // The image page's ALT text is the name without its
                    // extension.
                    if (!slideShow) {
                        EXPECT_TRUE(text.contains(QStringLiteral("alt=\"") + fileName.chopped(4)))
                            << where << " (" << charset.toStdString() << ")";
                    }
                }
            }
        }
    }
}
