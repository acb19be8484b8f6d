/*
 * Tests the long-description editor in two layers: the conversion between the TRichText model and
 * a QTextDocument, together with RTF writing and reading, and the editor dialog driven inside the
 * real main window. The dialog tests go through the fixture's Edit helper. It hooks the test
 * dialog service so that the modal dialog opened by the page's RTF edit button is shown, handed to
 * a script, and rejected if the script left it open. Each dialog test first adds and selects one
 * file and clears the modified flag. It then checks what Apply, Cancel or Escape leave in that
 * file's RTFDescription and in the project's modified state.
 */
#include "WindowTest.h"

#include "app/editor/EditDescriptionForm.h"
#include "app/editor/RichTextDocument.h"
#include "app/files/FilesPage.h"
#include "html/RichEditToHtml.h"
#include "html/RtfReader.h"
#include "html/RtfWriter.h"

#include <QAction>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

namespace {

// An absent color stays std::nullopt, so under the == comparisons below, a run built without a
// colour equals only a run read back without one.
TRichFont Font(const char *name, double size, std::optional<TColor> color = std::nullopt, bool bold = false,
               bool italic = false, bool underline = false, bool strike = false)
{
    TRichFont font;
    font.Name = QString::fromLatin1(name);
    font.Size = size;
    font.Color = color;
    font.Style.Bold = bold;
    font.Style.Italic = italic;
    font.Style.Underline = underline;
    font.Style.StrikeOut = strike;
    return font;
}

// Runs are moved in. Bullet paragraphs placed next to each other are expected to become a single
// Qt list when converted.
TRichParagraph Paragraph(QList<TRichRun> runs, TParaAlignment alignment = paLeft, bool bullet = false)
{
    TRichParagraph paragraph;
    paragraph.Runs = std::move(runs);
    paragraph.Alignment = alignment;
    paragraph.Bullet = bullet;
    return paragraph;
}

// A description with every kind of formatting the pages know.
TRichText Sample()
{
    TRichText text;
    text.DefaultFont = Font("Tahoma", 10);
    // The same value the editor's Red colour entry stores, as the reopen test checks against
    // 0x0000FF.
    const TColor red = 0x0000FF;
    // Seven paragraphs, one per block once converted: mixed runs, a centred larger font, an empty
    // paragraph, a right-aligned run holding RichLineBreak inside one paragraph, two adjacent
    // bullets, and a justified paragraph that ends the list.
    text.Paragraphs = {
        Paragraph({{QStringLiteral("Plain "), Font("Tahoma", 10)},
                   {QStringLiteral("bold"), Font("Tahoma", 10, std::nullopt, true)},
                   {QStringLiteral(" red italic"), Font("Tahoma", 10, red, false, true)}}),
        Paragraph({{QStringLiteral("Centred, 14 pt"), Font("Arial", 14)}}, paCenter),
        Paragraph({}, paLeft),
        Paragraph({{QStringLiteral("right") + RichLineBreak + QStringLiteral("second line"),
                    Font("Tahoma", 12.5, 0x00FF00, false, false, true, true)}},
                  paRight),
        Paragraph({{QStringLiteral("first item"), Font("Tahoma", 10)}}, paLeft, true),
        Paragraph({{QStringLiteral("second item \u00E9 <&>"), Font("Tahoma", 10)}}, paLeft, true),
        Paragraph({{QStringLiteral("after the list"), Font("Tahoma", 10)}}, paJustify),
    };
    return text;
}

} // namespace

TEST(RichTextDocument, CarriesEveryFormattingBothWays)
{
    const TRichText sample = Sample();
    QTextDocument document;
    RichTextToDocument(sample, document);
    // Seven paragraphs give seven blocks: the line break inside the fourth paragraph does not
    // split its block, and the empty paragraph still takes one.
    EXPECT_EQ(document.blockCount(), 7);
    // Masked to the horizontal bits so any vertical flag in the block format does not affect the
    // comparison; block 1 is the centred paragraph.
    EXPECT_EQ(document.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Neighbouring bullet paragraphs are one list.
    const QTextBlock item = document.findBlockByNumber(4);
    // Blocks 4 and 5 are the two bullet paragraphs. Block 6, the justified one after them, must
    // not join their list.
    ASSERT_NE(item.textList(), nullptr);
    EXPECT_EQ(item.textList(), item.next().textList());
    EXPECT_EQ(item.next().next().textList(), nullptr);
    // Reading the document back must give the sample exactly, fonts, colours and the in-paragraph
    // line break included.
    EXPECT_EQ(RichTextFromDocument(document), sample);
    // Written as RTF and read back, it is still the same.
    EXPECT_EQ(ReadRtf(WriteRtf(RichTextFromDocument(document))), sample);
}

TEST(RichTextDocument, TheFirstParagraphKeepsItsAlignment)
{
    TRichText text;
    text.DefaultFont = Font("Tahoma", 14);
    // A centred bold title comes first, then a plain body. The first paragraph's alignment must
    // show in block 0 itself, not only in later paragraphs.
    text.Paragraphs = {Paragraph({{QStringLiteral("Title"), Font("Tahoma", 14, std::nullopt, true)}}, paCenter),
                       Paragraph({{QStringLiteral("body"), Font("Tahoma", 10)}})};
    QTextDocument document;
    RichTextToDocument(text, document);
    EXPECT_EQ(document.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(RichTextFromDocument(document), text);
}

TEST(RichTextDocument, AnEmptyDocumentIsOneEmptyParagraph)
{
    QTextDocument document;
    // With no paragraphs at all, the document still has one block. Reading it back yields one
    // paragraph with no runs, and the default font is kept.
    RichTextToDocument(TRichText{EditorDefaultFont(), {}}, document);
    const TRichText text = RichTextFromDocument(document);
    ASSERT_EQ(text.Paragraphs.size(), 1);
    EXPECT_TRUE(text.Paragraphs[0].Runs.isEmpty());
    EXPECT_EQ(text.DefaultFont, EditorDefaultFont());
    // Even this empty text must write as RTF that IsRtf accepts and that reads back to an empty
    // plain text.
    const QString rtf = WriteRtf(text);
    EXPECT_TRUE(IsRtf(rtf));
    EXPECT_EQ(ReadRtf(rtf).PlainText(), QString());
}

TEST(RichTextDocument, ObjectsPastedInAreLeftOut)
{
    QTextDocument document;
    // The image between a and b leaves no character in the paragraph text, and the span with
    // weight 600 is read as bold.
    document.setHtml(QStringLiteral("<p>a<img src=\"x.png\">b <span style=\"font-weight:600\">c</span></p>"));
    const TRichText text = RichTextFromDocument(document);
    ASSERT_EQ(text.Paragraphs.size(), 1);
    EXPECT_EQ(text.Paragraphs[0].Text(), QStringLiteral("ab c"));
    EXPECT_TRUE(text.Paragraphs[0].Runs.last().Font.Style.Bold);
}

// The editor over the real window: opened from "Adv...", driven while it
// is shown, closed with Apply, Cancel or Escape.
class DescriptionEditor : public TWindowTest
{
protected:
    TFilesPage *Page() const { return FilesPage(); }
    TEditDescriptionForm *Form() const { return Page()->DescriptionEditor(); }

    // Opens the editor on the selected file and runs script while it shows.
    void Edit(const std::function<void(TEditDescriptionForm &)> &script)
    {
        // Called with the dialog the edit button opens modally. It captures script by reference,
        // which is why the hook is reset to nullptr as soon as the click returns.
        Dialogs->OnModal = [&](QDialog &dialog) {
            auto &form = static_cast<TEditDescriptionForm &>(dialog);
            // Shown and exposed first so key clicks reach a real window. The editor then gets
            // focus so typed keys land in it.
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            form.Editor->setFocus();
            script(form);
            // A script that did not close the dialog has it rejected, the same as Cancel, so every
            // Edit call ends with the dialog closed.
            if (form.isVisible())
                form.reject();
        };
        // Opening goes through the page's button, so the button's own checks on the selection
        // apply here too.
        Page()->RTFEditButton->click();
        Dialogs->OnModal = nullptr;
    }

    static void Type(TEditDescriptionForm &form, const QString &text) { QTest::keyClicks(form.Editor, text); }

    void AddFile()
    {
        // One file at row 0 is selected, because the editor opens only for a single selected file.
        // The modified flag is cleared so tests can see whether Apply or Cancel set it.
        Document().InsertFiles(0, {Path(QStringLiteral("photo.jpg"))});
        Page()->SelectRow(0);
        Document().SetModified(false);
    }
};

TEST_F(DescriptionEditor, OpensOnlyForOneSelectedFile)
{
    // With no files, and then with two rows selected, the button must open nothing. Only a single
    // selected row opens the dialog.
    Page()->RTFEditButton->click();
    Document().InsertFiles(0, {Path(QStringLiteral("a.jpg")), Path(QStringLiteral("b.jpg"))});
    Page()->FilesListBox->selectAll();
    Page()->RTFEditButton->click();
    EXPECT_TRUE(Dialogs->Modals.isEmpty());
    Page()->SelectRow(1);
    Page()->RTFEditButton->click();
    // Modals records the object names of the dialogs opened. The title ends with the selected
    // file's name.
    EXPECT_EQ(Dialogs->Modals, QStringList({QStringLiteral("EditDescriptionForm")}));
    EXPECT_EQ(Form()->windowTitle(), QStringLiteral("Long Image Description - b.jpg"));
}

TEST_F(DescriptionEditor, ApplyOnAnEmptyTextStoresAMinimalDocument)
{
    AddFile();
    Edit([](TEditDescriptionForm &form) {
        // The new file has no description, so the editor starts empty.
        EXPECT_TRUE(form.Editor->document()->isEmpty());
        form.ApplyButton->trigger();
    });
    const QString stored = Document().File(0).RTFDescription;
    // Apply on an empty editor still stores a whole RTF document rather than an empty string.
    EXPECT_TRUE(IsRtf(stored));
    EXPECT_TRUE(ReadRtf(stored).PlainText().isEmpty());
}

TEST_F(DescriptionEditor, FormattingSurvivesApplyAndReopenAndReachesThePage)
{
    AddFile();
    Edit([](TEditDescriptionForm &form) {
        Type(form, QStringLiteral("Hello "));
        // Nothing selected: bold is for what is typed next.
        form.BoldButton->trigger();
        Type(form, QStringLiteral("world"));
        // Toggled back off before Return, so the second paragraph starts plain.
        form.BoldButton->trigger();
        QTest::keyClick(form.Editor, Qt::Key_Return);
        Type(form, QStringLiteral("Sea & sky"));
        // A selection takes size, colour and alignment.
        QTextCursor cursor = form.Editor->textCursor();
        // The caret is at the end of Sea & sky, so moving to the start of the block with
        // KeepAnchor selects the whole second paragraph.
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        form.Editor->setTextCursor(cursor);
        form.FontSize->setValue(14);
        form.ColorBox->setCurrentIndex(form.ColorBox->findText(QStringLiteral("Red")));
        // QComboBox emits activated only for user choices, not for setCurrentIndex, so the signal
        // is sent by hand to apply the colour.
        Q_EMIT form.ColorBox->activated(form.ColorBox->currentIndex());
        form.CenterAlign->trigger();
        // Panel 1 of the editor's status bar reports changes that are not yet applied.
        EXPECT_EQ(form.StatusText(1), QStringLiteral("Modified"));
        form.ApplyButton->trigger();
    });
    const QString stored = Document().File(0).RTFDescription;
    ASSERT_TRUE(IsRtf(stored));
    // The long description is the user's work: closing must ask to save it.
    EXPECT_TRUE(Document().Modified());

    // Reopened, the editor shows the same formatting.
    TRichText shown;
    Edit([&](TEditDescriptionForm &form) {
        shown = RichTextFromDocument(*form.Editor->document());
        // A freshly opened editor has no unapplied changes, so panel 1 is empty.
        EXPECT_EQ(form.StatusText(1), QString());
        // The caret at the start: the buttons tell the start's formatting.
        EXPECT_FALSE(form.BoldButton->isChecked());
        EXPECT_TRUE(form.LeftAlign->isChecked());
        EXPECT_EQ(form.ColorBox->currentText(), QStringLiteral("Black"));
        // At the end of the document the caret sits in the red, 14 pt, centred paragraph, and the
        // colour box, size box and alignment buttons all follow it.
        form.Editor->moveCursor(QTextCursor::End);
        EXPECT_EQ(form.ColorBox->currentText(), QStringLiteral("Red"));
        EXPECT_EQ(form.FontSize->value(), 14);
        EXPECT_TRUE(form.CenterAlign->isChecked());
    });
    ASSERT_EQ(shown.Paragraphs.size(), 2);
    const QList<TRichRun> first = shown.Paragraphs[0].Runs;
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].Text, QStringLiteral("Hello "));
    EXPECT_FALSE(first[0].Font.Style.Bold);
    EXPECT_EQ(first[1].Text, QStringLiteral("world"));
    EXPECT_TRUE(first[1].Font.Style.Bold);
    EXPECT_EQ(shown.Paragraphs[1].Alignment, paCenter);
    EXPECT_EQ(shown.Paragraphs[1].Runs[0].Font.Size, 14);
    // The red chosen from the box is stored as 0x0000FF.
    EXPECT_EQ(shown.Paragraphs[1].Runs[0].Font.Color, std::optional<TColor>(0x0000FF));
    // What was stored and what the reopened editor shows are the same model.
    EXPECT_EQ(ReadRtf(stored), shown);

    // The pages make of the stored text what the editor shows.
    QStringList fromShown;
    // The stored RTF and the text the editor shows must turn into the same HTML lines.
    TRichEditToHtml().ConvertToHtmlStrings(shown, fromShown);
    EXPECT_EQ(LongDescriptionHtmlLines(stored), fromShown);
    // The typed text comes out as black SIZE 2 Tahoma. The 14 pt red selection comes out as SIZE 6
    // with #FF0000, and the centred paragraph opens a P ALIGN inside its own FONT.
    EXPECT_EQ(LongDescriptionHtmlLines(stored),
              QStringList({QStringLiteral("<FONT COLOR=\"#000000\" SIZE=\"2\" FACE=\"Tahoma\">"),
                           QStringLiteral("<BR>Hello <FONT COLOR=\"#000000\" SIZE=\"2\" FACE=\"Tahoma\"><B>world"),
                           QStringLiteral("<BR></B></FONT><FONT COLOR=\"#FF0000\" SIZE=\"6\" FACE=\"Tahoma\">"
                                          "<P ALIGN=\"CENTER\">Sea & sky"),
                           QStringLiteral("</FONT>"), QStringLiteral("</P>"), QStringLiteral("</FONT>")}));
}

TEST_F(DescriptionEditor, EscapeAndCancelDropTheTyping)
{
    AddFile();
    // The description is set to non-RTF text without reporting a change, so the final Modified
    // check sees only what the editor does.
    TFileInfo entry = Document().File(0);
    entry.RTFDescription = QStringLiteral("kept");
    Document().SetFile(0, entry, TChangeReport::None);
    Edit([](TEditDescriptionForm &form) {
        Type(form, QStringLiteral("typed "));
        // Escape closes the dialog like Cancel, which the script checks by its visibility.
        QTest::keyClick(form.Editor, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    Edit([](TEditDescriptionForm &form) {
        // Reopened after Escape, the editor still shows the old text, so the typing was dropped.
        EXPECT_EQ(form.Editor->toPlainText(), QStringLiteral("kept"));
        Type(form, QStringLiteral("typed "));
        form.CancelButton->trigger();
    });
    EXPECT_EQ(Document().File(0).RTFDescription, QStringLiteral("kept"));
    EXPECT_FALSE(Document().Modified());
}

TEST_F(DescriptionEditor, TheStatusBarShowsTheCaretAndHints)
{
    AddFile();
    Edit([](TEditDescriptionForm &form) {
        Type(form, QStringLiteral("one"));
        QTest::keyClick(form.Editor, Qt::Key_Return);
        EXPECT_EQ(form.StatusText(0), QStringLiteral("Line:   2   Col:   1"));
        Type(form, QStringLiteral("two"));
        // A line break inside the paragraph starts a line too.
        QTest::keyClick(form.Editor, Qt::Key_Return, Qt::ShiftModifier);
        Type(form, QStringLiteral("ab"));
        EXPECT_EQ(form.StatusText(0), QStringLiteral("Line:   3   Col:   3"));

        // The long part of a hint across the whole bar, then the panels.
        QStatusTipEvent tip(form.FontSize->statusTip());
        // The status tip event is sent by hand, as hovering would send it. The bar shows the long
        // hint while the tooltip keeps the short name.
        QCoreApplication::sendEvent(form.FontSize, &tip);
        EXPECT_EQ(form.StatusBar->currentMessage(), QStringLiteral("Select font size"));
        EXPECT_EQ(form.FontSize->toolTip(), QStringLiteral("Font Size"));
        // An empty tip clears the message again.
        QStatusTipEvent none{QString()};
        QCoreApplication::sendEvent(form.FontSize, &none);
        EXPECT_EQ(form.StatusBar->currentMessage(), QString());

        // A long line is not wrapped: it scrolls.
        form.Editor->moveCursor(QTextCursor::End);
        // Three hundred characters after ab: column 3 plus 300 gives 303.
        Type(form, QString(300, u'w'));
        // Lets the layout run so the scroll bar range is updated before it is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(form.StatusText(0), QStringLiteral("Line:   3   Col: 303"));
        // A positive maximum means the line runs past the viewport instead of wrapping.
        EXPECT_GT(form.Editor->horizontalScrollBar()->maximum(), 0);
    });
}

TEST_F(DescriptionEditor, BoldWithoutASelectionLeavesExistingTextAlone)
{
    AddFile();
    Edit([](TEditDescriptionForm &form) {
        Type(form, QStringLiteral("before"));
        // Bold is toggled with the caret after before and nothing selected, so before stays plain
        // and only after is bold, giving two runs.
        form.BoldButton->trigger();
        Type(form, QStringLiteral("after"));
        const TRichText text = RichTextFromDocument(*form.Editor->document());
        ASSERT_EQ(text.Paragraphs[0].Runs.size(), 2);
        EXPECT_FALSE(text.Paragraphs[0].Runs[0].Font.Style.Bold);
        EXPECT_TRUE(text.Paragraphs[0].Runs[1].Font.Style.Bold);
        // The buttons follow the caret.
        form.Editor->moveCursor(QTextCursor::Start);
        // One character in, the caret is inside the plain run. At the end, it follows the bold
        // run.
        form.Editor->moveCursor(QTextCursor::Right);
        EXPECT_FALSE(form.BoldButton->isChecked());
        form.Editor->moveCursor(QTextCursor::End);
        EXPECT_TRUE(form.BoldButton->isChecked());
    });
}

TEST_F(DescriptionEditor, DescriptionsThatAreNoWholeRtfAreShownAsPlainText)
{
    AddFile();
    // An RTF header whose outer group is never closed counts as not a whole document.
    const QString damaged = QStringLiteral("{\\rtf1\\ansi {\\b bold} text that never ends");
    // Both damaged RTF and plain text are shown as their raw text, with CRLF turned into the
    // editor's single newline.
    for (const QString &description : {damaged, QStringLiteral("plain words\r\nsecond line")}) {
        TFileInfo entry = Document().File(0);
        entry.RTFDescription = description;
        Document().SetFile(0, entry, TChangeReport::None);
        Edit([&](TEditDescriptionForm &form) {
            QString expected = description;
            expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            EXPECT_EQ(form.Editor->toPlainText(), expected);
        });
    }
    // A whole document is read with its formatting.
    TFileInfo entry = Document().File(0);
    // A closed group is read as RTF, so the bold group gives bold formatting and none of the
    // markup shows.
    entry.RTFDescription = QStringLiteral("{\\rtf1\\ansi {\\b bold} text}");
    Document().SetFile(0, entry, TChangeReport::None);
    Edit([](TEditDescriptionForm &form) {
        EXPECT_EQ(form.Editor->toPlainText(), QStringLiteral("bold text"));
        form.Editor->moveCursor(QTextCursor::Start);
        // The caret sits after the first character of bold, so the Bold button reports that run's
        // formatting.
        form.Editor->moveCursor(QTextCursor::Right);
        EXPECT_TRUE(form.BoldButton->isChecked());
    });
}
