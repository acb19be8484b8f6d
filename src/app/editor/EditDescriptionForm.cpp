/*
 * Builds and runs the long description editor. The constructor creates the tool bar, the QTextEdit
 * and a three-panel status bar, then wires the editor's cursor, selection and format signals to
 * SelectionChanged. SelectionChanged brings the tool bar into line with the text at the caret
 * under the FUpdating guard and refreshes the caret panel. The tool bar handlers work the other
 * way, merging a format through MergeFormat. Open loads a description through the rich text
 * converters and resets undo and the modified flag; Execute shows the dialog and Rtf converts the
 * edited document back.
 */
#include "app/editor/EditDescriptionForm.h"

#include "app/dialogs/Dialogs.h"
#include "app/window/MakeControls.h"
#include "app/editor/RichTextDocument.h"
#include "html/RtfReader.h"
#include "html/RtfWriter.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The standard and extended named colours.
const struct
{
    // Name is the list's text; Value is packed as 0xRRGGBB, the form QColor::fromRgb reads.
    const char *Name;
    QRgb Value;
} kColours[] = {
    {"Black", 0x000000},       {"Maroon", 0x800000},   {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},        {"Purple", 0x800080},   {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},      {"Red", 0xFF0000},      {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},        {"Fuchsia", 0xFF00FF},  {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
    {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xA6CAF0}, {"Cream", 0xFFFBF0}, {"Medium Gray", 0xA0A0A4},
};

QIcon Swatch(const QColor &colour, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.setBrush(colour);
    // The outline is drawn one pixel inside the edge, so with a one-pixel pen the whole square
    // lies within the pixmap.
    painter.drawRect(0, 0, side - 1, side - 1);
    return QIcon(pixmap);
}

// A hint "Short|Long": the short part is the tooltip, the long one what
// the status bar shows (the whole hint when it has no "|").
template<typename T> void SetHint(T *target, const QString &hint)
{
    // Example: "Font Size|Select font size" gives the tooltip "Font Size" and the status tip
    // "Select font size"; "Cut" is used for both.
    const qsizetype bar = hint.indexOf(u'|');
    target->setToolTip(bar < 0 ? hint : hint.left(bar));
    target->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

} // namespace

TEditDescriptionForm::TEditDescriptionForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("EditDescriptionForm"));
    setWindowTitle(QStringLiteral("Long Image Description"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MakeToolBar();
    layout->addWidget(ToolBar);

    Editor = new QTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAccessibleName(QStringLiteral("Long image description"));
    // No line is wrapped, but lines are laid out in the editor's width, so
    // centred and right-aligned paragraphs show as they will on the page
    // (an unbounded layout would ignore their alignment).
    Editor->setLineWrapMode(QTextEdit::WidgetWidth);
    Editor->setWordWrapMode(QTextOption::NoWrap);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    // The default font sizes any text that has no size of its own; SelectionChanged falls back to
    // it for the size box.
    Editor->document()->setDefaultFont(font);
    layout->addWidget(Editor, 1);

    MakeStatusBar();
    layout->addWidget(StatusBar);

    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TEditDescriptionForm::SelectionChanged);
    connect(Editor, &QTextEdit::selectionChanged, this, &TEditDescriptionForm::SelectionChanged);
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, &TEditDescriptionForm::SelectionChanged);
    // Panel 1 follows the document's modified flag, so it empties again when Open resets the flag.
    connect(Editor->document(), &QTextDocument::modificationChanged, this,
            [this](bool modified) { fPanels[1]->setText(modified ? QStringLiteral("Modified") : QString()); });

    // A client area of 628 x 348, or what the fonts and the whole tool bar
    // need.
    ensurePolished();
    // The size is fixed: never smaller than the layout needs and never narrower than the whole
    // tool bar.
    setFixedSize(minimumSizeHint().expandedTo(QSize(std::max(628, ToolBar->sizeHint().width()), 348)));
}

void TEditDescriptionForm::MakeToolBar()
{
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    const int side = IconSide(ToolBar, 16);
    ToolBar->setIconSize(QSize(side, side));
    // Each action is made here with its icon, split hint and checkability, and is added to the bar
    // in the order of the calls below.
    auto button = [this](const char *name, const QString &hint, const char *icon, bool checkable = false) {
        auto *action = new QAction(WindowIcon(QLatin1String(icon)), hint, this);
        action->setObjectName(QLatin1String(name));
        SetHint(action, hint);
        action->setCheckable(checkable);
        ToolBar->addAction(action);
        return action;
    };
    CutButton = button("CutButton", QStringLiteral("Cut"), "edit-cut");
    CopyButton = button("CopyButton", QStringLiteral("Copy"), "edit-copy");
    PasteButton = button("PasteButton", QStringLiteral("Paste"), "edit-paste");
    UndoButton = button("UndoButton", QStringLiteral("Undo"), "edit-undo");
    ToolBar->addSeparator();

    FontSize = new QSpinBox(ToolBar);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    // A value of 0 can stand in the box but is never applied; see the valueChanged handler.
    FontSize->setRange(0, 100);
    FontSize->setValue(10);
    FontSize->setAccessibleName(QStringLiteral("Font Size"));
    SetHint(FontSize, QStringLiteral("Font Size|Select font size"));
    ToolBar->addWidget(FontSize);
    ToolBar->addSeparator();

    BoldButton = button("BoldButton", QStringLiteral("Bold"), "format-bold", true);
    ItalicButton = button("ItalicButton", QStringLiteral("Italic"), "format-italic", true);
    UnderlineButton = button("UnderlineButton", QStringLiteral("Underline"), "format-underline", true);
    BoldButton->setShortcut(QKeySequence::Bold);
    ItalicButton->setShortcut(QKeySequence::Italic);
    UnderlineButton->setShortcut(QKeySequence::Underline);
    ToolBar->addSeparator();

    fAlignment = new QActionGroup(this);
    // Exclusive, so checking one alignment unchecks the other two, whether the check comes from a
    // click or from SelectionChanged.
    fAlignment->setExclusive(true);
    LeftAlign = button("LeftAlign", QStringLiteral("Align Left"), "align-left", true);
    CenterAlign = button("CenterAlign", QStringLiteral("Center"), "align-center", true);
    RightAlign = button("RightAlign", QStringLiteral("Align Right"), "align-right", true);
    // Tags as the editor numbers alignments: 0 left, 1 right, 2 centre.
    LeftAlign->setData(0);
    RightAlign->setData(1);
    CenterAlign->setData(2);
    for (QAction *a : {LeftAlign, CenterAlign, RightAlign})
        fAlignment->addAction(a);
    // Left is checked to start with.
    LeftAlign->setChecked(true);
    ToolBar->addSeparator();

    ColorBox = new QComboBox(ToolBar);
    ColorBox->setObjectName(QStringLiteral("ColorBox"));
    ColorBox->setAccessibleName(QStringLiteral("Font Color"));
    SetHint(ColorBox, QStringLiteral("Font Color|Select font color"));
    const int swatch = IconSide(ColorBox, 12);
    for (const auto &c : kColours) {
        const QColor colour = QColor::fromRgb(c.Value);
        // Each item keeps its QColor as data; SelectionChanged looks up the caret's colour with
        // findData.
        ColorBox->addItem(Swatch(colour, swatch), QLatin1String(c.Name), colour);
    }
    ToolBar->addWidget(ColorBox);
    ToolBar->addSeparator();

    ApplyButton = button("ApplyButton", QStringLiteral("Apply"), "apply");
    ToolBar->addSeparator();
    CancelButton = button("CancelButton", QStringLiteral("Cancel"), "cancel");
    // Apply and Cancel show their text beside the icon; the cast skips an action that has no tool
    // button.
    for (QAction *a : {ApplyButton, CancelButton}) {
        if (auto *w = qobject_cast<QToolButton *>(ToolBar->widgetForAction(a)))
            w->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // Applied from the keyboard without leaving the text; every button of
    // the bar is in the Tab order too.
    ApplyButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Runs after every action and widget is on the bar, so every tool button is reached by Tab,
    // while a click on one leaves the focus in the text.
    for (QToolButton *w : ToolBar->findChildren<QToolButton *>())
        w->setFocusPolicy(Qt::TabFocus);

    connect(CutButton, &QAction::triggered, this, [this] { Editor->cut(); });
    connect(CopyButton, &QAction::triggered, this, [this] { Editor->copy(); });
    connect(PasteButton, &QAction::triggered, this, [this] { Editor->paste(); });
    connect(UndoButton, &QAction::triggered, this, [this] { Editor->undo(); });
    // Also fires when SelectionChanged sets the value, and FUpdating turns those calls away.
    connect(FontSize, &QSpinBox::valueChanged, this, [this](int points) {
        // 0 is no size a text can have: the size stays.
        if (FUpdating || points < 1)
            return;
        QTextCharFormat format;
        format.setFontPointSize(points);
        MergeFormat(format);
    });
    // The format is built before the guard but merged only when the toggle came from the user, not
    // from SelectionChanged.
    connect(BoldButton, &QAction::toggled, this, [this](bool down) {
        QTextCharFormat format;
        format.setFontWeight(down ? QFont::Bold : QFont::Normal);
        if (!FUpdating)
            MergeFormat(format);
    });
    connect(ItalicButton, &QAction::toggled, this, [this](bool down) {
        QTextCharFormat format;
        format.setFontItalic(down);
        if (!FUpdating)
            MergeFormat(format);
    });
    connect(UnderlineButton, &QAction::toggled, this, [this](bool down) {
        QTextCharFormat format;
        format.setFontUnderline(down);
        if (!FUpdating)
            MergeFormat(format);
    });
    connect(fAlignment, &QActionGroup::triggered, this, [this](QAction *action) {
        if (FUpdating)
            return;
        const int tag = action->data().toInt();
        // Tag 1 picks right and tag 2 centre; anything else, including 0, gives left.
        Editor->setAlignment(tag == 1 ? Qt::AlignRight : tag == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    });
    // Activated, not changed: choosing the colour shown again applies it too.
    connect(ColorBox, &QComboBox::activated, this, [this](int index) {
        if (FUpdating || index < 0)
            return;
        QTextCharFormat format;
        format.setForeground(ColorBox->itemData(index).value<QColor>());
        MergeFormat(format);
    });
    connect(ApplyButton, &QAction::triggered, this, &QDialog::accept);
    connect(CancelButton, &QAction::triggered, this, &QDialog::reject);
}

void TEditDescriptionForm::MakeStatusBar()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // Panel 0 fits four-digit lines and columns and panel 1 fits the word "Modified", each with 12
    // pixels of margin and a floor of 120 and 60.
    const int caret = fontMetrics().horizontalAdvance(QStringLiteral("Line: 9999   Col: 9999")) + 12;
    const int modified = fontMetrics().horizontalAdvance(QStringLiteral("Modified")) + 12;
    const int widths[] = {std::max(120, caret), std::max(60, modified), 0};
    for (int i = 0; i < 3; ++i) {
        fPanels[i] = new QLabel(StatusBar);
        fPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Panel 2 has width 0, so it is not fixed and, with stretch 1, takes the rest of the bar.
        if (widths[i] > 0)
            fPanels[i]->setFixedWidth(widths[i]);
        StatusBar->addWidget(fPanels[i], i == 2 ? 1 : 0);
    }
    fPanels[1]->setAlignment(Qt::AlignCenter);
}

bool TEditDescriptionForm::event(QEvent *event)
{
    // The hint of the control under the mouse fills the status bar; with no
    // hint, the three panels come back.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (tip.isEmpty())
            StatusBar->clearMessage();
        else
            StatusBar->showMessage(tip);
        // Returning true ends the event here instead of passing it on to QDialog.
        return true;
    }
    return QDialog::event(event);
}

void TEditDescriptionForm::Open(const QString &fileName, const QString &description)
{
    setWindowTitle(QStringLiteral("Long Image Description - ") + fileName);
    // Updates are off while the document is rebuilt, so it is painted once at the end.
    Editor->setUpdatesEnabled(false);
    bool whole = true;
    // ReadRtf reports through whole whether all the text was read; plain text leaves it true.
    TRichText text = IsRtf(description) ? ReadRtf(description, &whole) : RichTextFromPlainText(description);
    if (!whole)
        text = RichTextFromPlainText(description);
    RichTextToDocument(text, *Editor->document());
    Editor->moveCursor(QTextCursor::Start);
    // Clearing the undo stacks keeps Undo from bringing back the previous file's text, and the
    // flag reset makes the new content count as unchanged.
    Editor->document()->clearUndoRedoStacks();
    Editor->document()->setModified(false);
    fPanels[1]->clear();
    Editor->setUpdatesEnabled(true);
    // Brings the tool bar and the caret panel into line with the start of the new text.
    SelectionChanged();
}

bool TEditDescriptionForm::Execute(TDialogs &dialogs)
{
    if (QWidget *owner = parentWidget()) {
        // Example: a window frame at (100, 50) of 1000 x 800 and a dialog of 628 x 380 put the
        // dialog at (286, 260).
        const QRect frame = owner->window()->geometry();
        move(frame.left() + (frame.width() - width()) / 2, frame.top() + (frame.height() - height()) / 2);
    }
    Editor->setFocus(Qt::OtherFocusReason);
    return dialogs.ShowModal(*this) == QDialog::Accepted;
}

QString TEditDescriptionForm::Rtf() const
{
    return WriteRtf(RichTextFromDocument(*Editor->document()));
}

void TEditDescriptionForm::MergeFormat(const QTextCharFormat &format)
{
    // With a selection it takes the format; without one, what is typed next.
    Editor->mergeCurrentCharFormat(format);
}

void TEditDescriptionForm::SelectionChanged()
{
    FUpdating = true;
    const QTextCharFormat format = Editor->currentCharFormat();
    // Anything from semi-bold up shows as bold, the same threshold FontOf uses.
    BoldButton->setChecked(format.fontWeight() >= QFont::DemiBold);
    ItalicButton->setChecked(format.fontItalic());
    UnderlineButton->setChecked(format.fontUnderline());
    const double points =
        format.fontPointSize() > 0 ? format.fontPointSize() : Editor->document()->defaultFont().pointSizeF();
    // Fractional sizes are truncated, so 10.5 points shows as 10. The valueChanged this fires is
    // ignored because FUpdating is set.
    FontSize->setValue(int(points));
    const Qt::Alignment alignment = Editor->alignment() & Qt::AlignHorizontal_Mask;
    // Trailing alignment counts as right; justified and leading fall through to left.
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        RightAlign->setChecked(true);
    else if (alignment & Qt::AlignHCenter)
        CenterAlign->setChecked(true);
    else
        LeftAlign->setChecked(true);
    // The colour list tells the colour at the caret when it is one of its
    // names, and none otherwise.
    const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                           : Editor->palette().color(QPalette::Text);
    // findData returns -1 for a colour not in the list, which leaves the box with no current item.
    ColorBox->setCurrentIndex(ColorBox->findData(colour));
    FUpdating = false;
    ShowCaret();
}

QString TEditDescriptionForm::CaretText() const
{
    const QTextCursor cursor = Editor->textCursor();
    // With a selection, the place reported is the selection's start.
    const int start = cursor.selectionStart();
    const QTextDocument *document = Editor->document();
    // Lines end at paragraph ends and at line breaks inside a paragraph;
    // the editor does not wrap.
    int line = 1;
    // Each block before the caret's adds one line plus one per line separator in it; the caret's
    // own block adds only the separators before the caret.
    const QTextBlock current = document->findBlock(start);
    for (QTextBlock block = document->begin(); block.isValid() && block != current; block = block.next())
        line += 1 + int(block.text().count(QChar::LineSeparator));
    const QString before = current.text().left(start - current.position());
    line += int(before.count(QChar::LineSeparator));
    const qsizetype lineStart = before.lastIndexOf(QChar::LineSeparator) + 1;
    // Example: blocks "ab" and "c", separator, "de", with the caret after "d": line = 1 + 1 + 1 =
    // 3; before is "c", separator, "d", so lineStart is 2 and the column is 3 - 2 + 1 = 2.
    const int column = int(before.size() - lineStart) + 1;
    return QString::asprintf("Line: %3d   Col: %3d", line, column);
}

void TEditDescriptionForm::ShowCaret()
{
    fPanels[0]->setText(CaretText());
}

QString TEditDescriptionForm::StatusText(int panel) const
{
    // An index outside 0 to 2 gives an empty string.
    return panel >= 0 && panel < 3 ? fPanels[panel]->text() : QString();
}
