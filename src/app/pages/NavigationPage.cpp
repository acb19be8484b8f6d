/*
 * Builds the navigation settings page as a tab widget with two tabs made by the same method: one
 * for thumbnail pages and one for image and video pages. MakeTab picks a two-letter prefix and a
 * table of link rows from its flag. It then lays out one settings group: the choice of text or
 * picture links, one row per link with its text and file, two extra text rows for thumbnails only,
 * a divider, and the navigation position and cell width. Every control's object name is the prefix
 * joined to a key, so the two tabs hold the same settings under distinct names such as thFirstText
 * and imFirstText.
 */
#include "app/pages/NavigationPage.h"

#include "app/window/MakeControls.h"
#include "controls/ButtonEdit.h"
#include "controls/SpinEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <span>

namespace {

// One navigation link row. Key sits between the prefix and a suffix to form object names. What
// starts the hint and the accessible names, so the row with What "Next page" gives the hint "Next
// page text link" and the file box name "Next page picture".
struct TLinkRow
{
    const char *Key;     // "First" -> thFirstText, thFirstFile
    const char *Caption; // "First:"
    const char *What;    // "page" or "image": the hints' noun
};

// Thumbnail pages get four rows. The image pages add a Gallery row between Previous and Next, five
// in all.
const TLinkRow kThumbRows[] = {
    {"First", "First:", "First page"},
    {"Previous", "Previous:", "Previous page"},
    {"Next", "Next:", "Next page"},
    {"Last", "Last:", "Last page"},
};

const TLinkRow kImageRows[] = {
    {"First", "First:", "First image"}, {"Previous", "Previous:", "Previous image"},
    {"Gallery", "Gallery:", "Gallery"}, {"Next", "Next:", "Next image"},
    {"Last", "Last:", "Last image"},
};

// Joins the three parts into one byte string: ("im", "Gallery", "File") gives "imGalleryFile". An
// empty suffix leaves prefix plus key.
QByteArray NameOf(const char *prefix, const char *key, const char *suffix)
{
    return QByteArray(prefix) + key + suffix;
}

} // namespace

TNavigationPage::TNavigationPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NavigationTabSheet"));
    SetHelpTopic(this, 1018);
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("NavigationPageControl"));
    tabs->addTab(MakeTab("NavThumbTabSheet", true), QStringLiteral("Thumbnail Pages"));
    tabs->addTab(MakeTab("NavImageTabSheet", false), QStringLiteral("Image and Video Pages"));
    layout->addWidget(tabs);
}

QWidget *TNavigationPage::MakeTab(const char *tabName, bool thumbnails)
{
    const char *prefix = thumbnails ? "th" : "im";
    auto *tab = new QWidget(this);
    tab->setObjectName(QLatin1String(tabName));
    auto *outer = new QVBoxLayout(tab);
    QGroupBox *group = MakeGroup(tab, QStringLiteral("Settings"));
    outer->addWidget(group);
    outer->addStretch(1);
    auto *grid = new QGridLayout(group);

    auto *kind = new QHBoxLayout;
    QRadioButton *text =
        MakeRadio(group, NameOf(prefix, "TextLinks", "Radio").constData(), QStringLiteral("Text links"));
    QRadioButton *image =
        MakeRadio(group, NameOf(prefix, "ImageLinks", "Radio").constData(), QStringLiteral("Image links"));
    // The button group makes the two link kinds exclusive; neither is checked here.
    auto *kinds = new QButtonGroup(group);
    kinds->addButton(text);
    kinds->addButton(image);
    kind->addWidget(text);
    kind->addWidget(image);
    kind->addSpacing(12);
    kind->addWidget(
        MakeCheck(group, NameOf(prefix, "InternalImages", "").constData(), QStringLiteral("Use internal images")));
    kind->addStretch(1);
    grid->addLayout(kind, 0, 0, 1, 3);

    // A span lets one loop walk either table. Row 0 holds the link kind, so link rows start at row
    // 1.
    const auto rows = thumbnails ? std::span<const TLinkRow>(kThumbRows) : std::span<const TLinkRow>(kImageRows);
    int row = 1;
    for (const TLinkRow &r : rows) {
        const QString what = QLatin1String(r.What);
        QLineEdit *edit =
            MakeEdit(group, NameOf(prefix, r.Key, "Text").constData(), what + QStringLiteral(" text link"));
        // Each link text is limited to 40 characters, as are the page and jump texts below.
        edit->setMaxLength(40);
        TButtonEdit *file = MakeFileBox(group, NameOf(prefix, r.Key, "File").constData(),
                                        what + QStringLiteral(" navigation file name"));
        grid->addWidget(MakeLabel(group, QLatin1String(r.Caption), edit), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(file, row, 2);
        file->setAccessibleName(what + QStringLiteral(" picture"));
        ++row;
    }
    if (thumbnails) {
        QLineEdit *page = MakeEdit(group, "thPageText", QStringLiteral("Page text link"));
        page->setMaxLength(40);
        grid->addWidget(MakeLabel(group, QStringLiteral("Page:"), page), row, 0);
        // The row++ inside the call places the edit on the current row and then moves on, so the
        // label and edit share one row.
        grid->addWidget(page, row++, 1);
        QLineEdit *jump = MakeEdit(group, "thJumpToText", QStringLiteral("Jump to text link"));
        jump->setMaxLength(40);
        grid->addWidget(MakeLabel(group, QStringLiteral("Jump To:"), jump), row, 0);
        grid->addWidget(jump, row++, 1);
    }
    auto *divider = new QFrame(group);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    grid->addWidget(divider, row++, 0, 1, 3);

    auto *position = new QHBoxLayout;
    position->addWidget(new QLabel(QStringLiteral("Show navigation on: "), group));
    auto *positions = new QButtonGroup(group);
    QRadioButton *both = nullptr;
    // Each pass overwrites both, so after the loop it holds the last radio, "Both", which becomes
    // the default choice.
    for (const auto &[key, caption] :
         {std::pair{"Top", "Top"}, std::pair{"Bottom", "Bottom"}, std::pair{"Both", "Both"}}) {
        QRadioButton *radio =
            MakeRadio(group, NameOf(prefix, key, "NavRadioButton").constData(), QLatin1String(caption));
        radio->setAccessibleName(QStringLiteral("Show navigation on ") + QLatin1String(caption));
        positions->addButton(radio);
        position->addWidget(radio);
        both = radio;
    }
    both->setChecked(true);
    position->addSpacing(16);
    TSpinEdit *width = MakeSpin(group, NameOf(prefix, "NavCellWidth", "").constData(),
                                NameOf(prefix, "NavCellWidth", "").constData(), QString());
    position->addWidget(MakeLabel(group, QStringLiteral("Cell width: "), width));
    position->addWidget(width);
    position->addWidget(new QLabel(QStringLiteral("pixels"), group));
    position->addStretch(1);
    grid->addLayout(position, row, 0, 1, 3);
    // Columns 1 and 2, the texts and the files, share the extra width equally; the captions in
    // column 0 keep their size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return tab;
}
