/*
 * Builds three settings pages: titles, header and footer, and META tags. The titles page lays out
 * down one grid the document title, the top and bottom titles with their font size lists, and the
 * bottom link. The other two pages build their controls in a loop over a local table: two check
 * groups for header and footer, and six labelled edits for the tags.
 */
#include "app/pages/TitlesPage.h"

#include "app/window/MakeControls.h"
#include "controls/CheckGroupBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

TTitlesPage::TTitlesPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GalleryTitles"));
    SetHelpTopic(this, 1014);
    auto *layout = new QVBoxLayout(this);
    QGroupBox *group = MakeGroup(this, QStringLiteral("Document"));
    layout->addWidget(group);
    layout->addStretch(1);
    auto *grid = new QGridLayout(group);
    // Rows 2, 5 and 8 hold nothing. Their minimum height of 6 pixels separates the sections, while
    // other rows are 4 pixels apart.
    grid->setVerticalSpacing(4);

    QLineEdit *doc = MakeEdit(group, "DocTitle", QStringLiteral("Document title shown in the browser title bar"));
    // The document title is limited to 255 characters. Its label spans all three columns on row 0,
    // above the edit on row 1.
    doc->setMaxLength(255);
    grid->addWidget(MakeLabel(group, QStringLiteral("Document title (shown in browser title bar)"), doc), 0, 0, 1, 3);
    grid->addWidget(doc, 1, 0, 1, 3);
    grid->setRowMinimumHeight(2, 6);

    QLineEdit *top = MakeEdit(group, "TopTitle", QStringLiteral("Enter the text shown above the gallery table"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Top gallery title (shown above the table)"), top), 3, 0);
    grid->addWidget(top, 4, 0);
    // The font size lists have no hint. Both labels read "Font size:", so the accessible names set
    // below tell the lists apart.
    QComboBox *topSize = MakeList(group, "TopTitleSize", "TopTitleSize", QString());
    grid->addWidget(MakeLabel(group, QStringLiteral("Font size:"), topSize), 4, 1);
    topSize->setAccessibleName(QStringLiteral("Top title font size"));
    grid->addWidget(topSize, 4, 2);
    grid->setRowMinimumHeight(5, 6);

    QLineEdit *bottom = MakeEdit(group, "BottomTitle", QStringLiteral("Enter the text shown below the gallery table"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Bottom gallery title (shown below the table):"), bottom), 6, 0);
    grid->addWidget(bottom, 7, 0);
    QComboBox *bottomSize = MakeList(group, "BottomTitleSize", "BottomTitleSize", QString());
    grid->addWidget(MakeLabel(group, QStringLiteral("Font size:"), bottomSize), 7, 1);
    bottomSize->setAccessibleName(QStringLiteral("Bottom title font size"));
    grid->addWidget(bottomSize, 7, 2);
    grid->setRowMinimumHeight(8, 6);

    QLineEdit *link =
        MakeEdit(group, "BottomLinkEdit", QStringLiteral("Specifies the web link for the bottom gallery title"));
    grid->addWidget(MakeLabel(group, QStringLiteral("Bottom text link:"), link), 9, 0, 1, 3);
    grid->addWidget(link, 10, 0, 1, 3);
    // Column 0, holding the title edits, takes all the extra width; the size lists stay narrow.
    grid->setColumnStretch(0, 1);
}

THeaderFooterPage::THeaderFooterPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HeaderTabSheet"));
    SetHelpTopic(this, 1019);
    auto *layout = new QVBoxLayout(this);
    // Each entry names the group and its check, the caption, the memo, the memo's hint, and the
    // two checks that apply the text to thumbnail or image pages. For the header, those two checks
    // are AddThumbHeader and AddImageHeader.
    const struct
    {
        const char *Group, *Check, *Caption, *Memo, *Hint, *Thumb, *Image;
    } kParts[] = {
        {"HeaderGroupBox", "AddPageHeader", "Pages Header", "PageHeader",
         "The header text inserted as is, HTML tags are allowed", "AddThumbHeader", "AddImageHeader"},
        {"FooterGroupBox", "AddPageFooter", "Pages Footer", "PageFooter",
         "The footer text is inserted as is, HTML tags are allowed", "AddThumbFooter", "AddImageFooter"},
    };
    for (const auto &part : kParts) {
        TCheckGroupBox *group = MakeCheckGroup(this, part.Group, part.Check, QLatin1String(part.Caption));
        auto *grid = new QGridLayout(group);
        QPlainTextEdit *memo = MakeMemo(group, part.Memo, QLatin1String(part.Hint));
        memo->setAccessibleName(QLatin1String(part.Caption));
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The memo spans three rows of column 0. Row 2 stretches, so the two apply checks stay at
        // the top beside the memo.
        grid->addWidget(memo, 0, 0, 3, 1);
        grid->addWidget(MakeCheck(group, part.Thumb, QStringLiteral("Apply to thumb pages")), 0, 1);
        grid->addWidget(MakeCheck(group, part.Image, QStringLiteral("Apply to image pages")), 1, 1);
        grid->setRowStretch(2, 1);
        grid->setColumnStretch(0, 1);
        group->Update();
        // Both groups get stretch 1, so they share the page height equally.
        layout->addWidget(group, 1);
    }
}

TMetaTagsPage::TMetaTagsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("METATagsTabSheet"));
    SetHelpTopic(this, 1017);
    auto *layout = new QVBoxLayout(this);
    QGroupBox *group = MakeGroup(this, QStringLiteral("META Tags"), "METAGroupBox");
    layout->addWidget(group, 1);
    auto *grid = new QGridLayout(group);
    const struct
    {
        const char *Name, *Caption;
    } kTags[] = {
        {"METATitle", "Title:"},       {"METAAbstract", "Abstract:"}, {"METADescription", "Description:"},
        {"METAKeywords", "Keywords:"}, {"METAAuthor", "Author:"},     {"METAOwner", "Owner (Email address):"},
    };
    int row = 0;
    for (const auto &tag : kTags) {
        QLineEdit *edit = MakeEdit(group, tag.Name);
        grid->addWidget(MakeLabel(group, QLatin1String(tag.Caption), edit), row, 0);
        grid->addWidget(edit, row++, 1);
    }
    // After the loop, row is 6, one past the last tag, so this stretch takes the spare height
    // below the edits.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}
