/*
 * Checks TProject's colour templates: loading them from an XML file, saving them back, saving the
 * project's colours under a name, and copying a template's colours into the project. Colours and
 * ProjectColours list the same ten colours in the same order, so a template and a project compare
 * as plain string lists. Luminance and Contrast compute the relative luminance of a "#RRGGBB"
 * colour and the contrast ratio of two colours. The shipped file is checked against fixed ratios
 * with them. The other tests write their own XML through the fixture to cover missing elements,
 * broken or missing files, and overwriting a name that differs only in letter case.
 */
#include "project/Errors.h"

#include "ProjectTestUtil.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The path points at the templates file in the source tree, so the shipped file itself is tested
// and not a copy.
const QString kShipped = QStringLiteral(LUMAFOLD_SOURCE_DIR "/resources/templates.dat");

QStringList Colours(const TColorTemplate &t)
{
    // This order must match ProjectColours, since the tests compare the two lists position by
    // position.
    return {t.BorderColor,     t.TableHeaderBackColor, t.TableHeaderTextColor, t.LinkColor,
            t.ActiveLinkColor, t.VisitedLinkColor,     t.HoverColor,           t.BackColor,
            t.TextColor,       t.DropShadowColor};
}

QStringList ProjectColours(const TProject &p)
{
    return {p.BorderColor,     p.TableHeaderBackColor, p.TableHeaderTextColor, p.LinkColor,
            p.ActiveLinkColor, p.VisitedLinkColor,     p.HoverColor,           p.BackColor,
            p.TextColor,       p.DropShadowColor};
}

double Luminance(const QString &colour)
{
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        // mid(1 + 2 * i, 2) takes the RR, GG and BB pairs after "#". For example, "33" is 51,
        // giving 0.2. A pair that is not hex parses as 0.
        const double c = colour.mid(1 + 2 * i, 2).toInt(nullptr, 16) / 255.0;
        // Small values are scaled linearly, and larger ones through the 2.4 power. For example,
        // 0.2 becomes about 0.033.
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

double Contrast(const QString &a, const QString &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // Adding 0.05 to both keeps the ratio finite. White on black gives 1.05 / 0.05 = 21, and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ColorTemplates : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString WriteTemplates(const QByteArray &xml)
    {
        // Every call writes the same file name, so a later call replaces an earlier file.
        const QString path = dir.filePath(QStringLiteral("templates.dat"));
        WriteAll(path, xml);
        return path;
    }
};

} // namespace

TEST_F(ColorTemplates, ShippedFileHoldsNineReadableTemplates)
{
    TProject p;
    p.LoadTemplates(kShipped);
    QStringList names;
    for (const TColorTemplate &t : p.ColorTemplates)
        names << t.Name;
    EXPECT_EQ(names,
              QStringList({QStringLiteral("Default"), QStringLiteral("Beige"), QStringLiteral("Black"),
                           QStringLiteral("Dark Blue"), QStringLiteral("Light Blue"), QStringLiteral("Light Green"),
                           QStringLiteral("Pink"), QStringLiteral("Silver"), QStringLiteral("Yellow")}));

    // Each colour must be "#" followed by six upper-case hex digits.
    const QRegularExpression html(QStringLiteral("^#[0-9A-F]{6}$"));
    for (const TColorTemplate &t : p.ColorTemplates) {
        SCOPED_TRACE(t.Name.toStdString());
        for (const QString &c : Colours(t))
            EXPECT_TRUE(html.match(c).hasMatch()) << c.toStdString();
        // Body text and table headers need a ratio of at least 7 to their background, and each
        // link colour at least 4.5 against the page background.
        EXPECT_GE(Contrast(t.TextColor, t.BackColor), 7.0);
        EXPECT_GE(Contrast(t.TableHeaderTextColor, t.TableHeaderBackColor), 7.0);
        for (const QString &link : {t.LinkColor, t.ActiveLinkColor, t.VisitedLinkColor, t.HoverColor})
            EXPECT_GE(Contrast(link, t.BackColor), 4.5) << link.toStdString();
    }

    ASSERT_FALSE(p.ColorTemplates.empty());
    // The first template holds the same colours as a fresh TProject.
    EXPECT_EQ(Colours(p.ColorTemplates.front()), ProjectColours(TProject()));
}

TEST_F(ColorTemplates, SaveAndLoadRoundTrip)
{
    // The file being saved over has a root with an attribute and a child element that is not a
    // template.
    const QString path = WriteTemplates("<?xml version=\"1.0\"?>\n<Templates Owner=\"me\"><Old/></Templates>");
    TProject p;
    p.LoadTemplates(kShipped);
    p.LinkColor = QStringLiteral("#123456");
    p.DropShadowColor = QStringLiteral("#ABCDEF");
    // The name is new, so the callback is never asked and its false answer does not matter. The &
    // and < must be escaped on save and come back intact.
    ASSERT_TRUE(p.SaveTemplate(QStringLiteral("Mine & <yours>"), [](const QString &) { return false; }));
    p.SaveTemplates(path);

    TProject other;
    other.LoadTemplates(path);
    ASSERT_EQ(other.ColorTemplates.size(), p.ColorTemplates.size());
    for (size_t i = 0; i < p.ColorTemplates.size(); ++i) {
        EXPECT_EQ(other.ColorTemplates[i].Name, p.ColorTemplates[i].Name);
        EXPECT_EQ(Colours(other.ColorTemplates[i]), Colours(p.ColorTemplates[i]));
    }
    EXPECT_EQ(other.ColorTemplates.back().Name, QStringLiteral("Mine & <yours>"));
    EXPECT_EQ(Colours(other.ColorTemplates.back()), ProjectColours(p));

    // The root is kept; the elements come in their fixed order.
    const QString text = QString::fromUtf8(ReadAll(path));
    // The root keeps its name and attributes, while its old children are dropped and replaced by
    // the templates.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Templates Owner=\"me\">\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("<Old")));
    // Each template is written with two-space indentation and its elements in this fixed order,
    // whatever order they were read in.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "  <Template Name=\"Default\">\n    <Background Color=\"#FFFFFF\"/>\n    <Text Color=\"#000000\"/>\n"
        "    <Link Color=\"#3333FF\"/>\n    <ActiveLink Color=\"#003399\"/>\n    <VisitedLink Color=\"#003399\"/>\n"
        "    <Hover Color=\"#3333FF\"/>\n    <DropShadow Color=\"#000000\"/>\n    <TableBorder Color=\"#000000\"/>\n"
        "    <TableHeader Color=\"#000000\" BackColor=\"#CCCCCC\"/>\n  </Template>\n")));
}

TEST_F(ColorTemplates, IncompleteTemplates)
{
    const QString path = WriteTemplates("<?xml version=\"1.0\"?>\n<T>\n"
                                        "  <Template Name=\"Empty\"> </Template>\n"
                                        "  <Other Name=\"Not a template\"><Text Color=\"#111111\"/></Other>\n"
                                        "  <Template Name=\"NoHeader\"><Text Color=\"#111111\"/><Link/></Template>\n"
                                        "  <Template><TableHeader BackColor=\"#222222\"/></Template>\n"
                                        "</T>");
    TProject p;
    // The stale entry shows that loading replaces the list instead of appending to it.
    p.ColorTemplates.push_back(Named(QStringLiteral("Stale")));
    p.LoadTemplates(path);
    // Of the four entries, the one named Empty, which has no child elements, is dropped, and so is
    // the element not named Template. NoHeader and the nameless template remain.
    ASSERT_EQ(p.ColorTemplates.size(), 2u);
    const TColorTemplate &noHeader = p.ColorTemplates[0];
    EXPECT_EQ(noHeader.Name, QStringLiteral("NoHeader"));
    EXPECT_EQ(noHeader.TextColor, QStringLiteral("#111111"));
    // An element without its Color attribute, or an element that is absent, leaves that colour
    // empty.
    EXPECT_EQ(noHeader.LinkColor, QString());
    EXPECT_EQ(noHeader.TableHeaderBackColor, QString());
    EXPECT_EQ(noHeader.TableHeaderTextColor, QString());
    EXPECT_EQ(p.ColorTemplates[1].Name, QString());
    EXPECT_EQ(p.ColorTemplates[1].TableHeaderBackColor, QStringLiteral("#222222"));
    EXPECT_EQ(p.ColorTemplates[1].TableHeaderTextColor, QString());
}

TEST_F(ColorTemplates, MissingBrokenAndUnwritableFiles)
{
    TProject p;
    p.ColorTemplates.push_back(Named(QStringLiteral("Stale")));
    const QString missing = dir.filePath(QStringLiteral("none.dat"));
    // A missing file empties the list without throwing.
    p.LoadTemplates(missing);
    EXPECT_TRUE(p.ColorTemplates.empty());

    const QString broken = WriteTemplates("<T>\n<Template Name=\"a\"><Text></T>");
    try {
        p.LoadTemplates(broken);
        ADD_FAILURE() << "no error";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().contains(broken)) << e.Message().toStdString();
        // A parse error throws EFileError naming the file, with the line and column where parsing
        // stopped.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("line 2, column "))) << e.Message().toStdString();
    }

    p.ColorTemplates.push_back(Named(QStringLiteral("New")));
    try {
        // Saving to a path where no file exists throws EFileError naming the path and leaves no
        // file behind.
        p.SaveTemplates(missing);
        ADD_FAILURE() << "no error";
    } catch (const EFileError &e) {
        EXPECT_TRUE(e.Message().contains(missing)) << e.Message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(ColorTemplates, SaveTemplateAsksBeforeOverwritingAnyLetterCase)
{
    TProject p;
    p.LoadTemplates(kShipped);
    const auto before = p.ColorTemplates;
    p.LinkColor = QStringLiteral("#010203");

    QStringList questions;
    // "SILVER" matches "Silver" regardless of letter case, and the question uses the name as
    // typed. Declining leaves every template as it was.
    EXPECT_FALSE(p.SaveTemplate(QStringLiteral("SILVER"), [&](const QString &q) {
        questions << q;
        return false;
    }));
    EXPECT_EQ(questions, QStringList(QStringLiteral("Template SILVER already exists.\nDo you want to overwrite it?")));
    ASSERT_EQ(p.ColorTemplates.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(p.ColorTemplates[i].Name, before[i].Name);
        EXPECT_EQ(Colours(p.ColorTemplates[i]), Colours(before[i]));
    }

    EXPECT_TRUE(p.SaveTemplate(QStringLiteral("SILVER"), [](const QString &) { return true; }));
    ASSERT_EQ(p.ColorTemplates.size(), before.size());
    // Accepting replaces the eighth shipped template, Silver, in place: the name becomes the typed
    // one and the colours become the project's.
    EXPECT_EQ(p.ColorTemplates[7].Name, QStringLiteral("SILVER"));
    EXPECT_EQ(Colours(p.ColorTemplates[7]), ProjectColours(p));

    bool asked = false;
    // The lambda would set asked if it were called, and a new name is appended without asking.
    EXPECT_TRUE(p.SaveTemplate(QStringLiteral("Brand new"), [&](const QString &) { return asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(p.ColorTemplates.back().Name, QStringLiteral("Brand new"));
}

TEST_F(ColorTemplates, LoadTemplateCopiesTheTenColours)
{
    TProject p;
    p.LoadTemplates(kShipped);
    const TProject fresh;

    // An unknown name leaves the project's colours unchanged, here still those of a fresh project.
    p.LoadTemplate(QStringLiteral("no such template"));
    EXPECT_EQ(ProjectColours(p), ProjectColours(fresh));

    // The lookup ignores letter case, so "dark blue" finds "Dark Blue" at position 3. The
    // watermark font colour is not one of the ten and stays untouched.
    p.LoadTemplate(QStringLiteral("dark blue"));
    EXPECT_EQ(ProjectColours(p), Colours(p.ColorTemplates[3]));
    EXPECT_EQ(p.WMFontColor, fresh.WMFontColor);
}
