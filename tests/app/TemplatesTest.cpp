/*
 * Tests the colour templates shown in TemplateCombo: choosing one copies its colours into the
 * project and the swatches, saving stores the current colours under a name, and deleting removes
 * the selected entry, with the combo, the project's ColorTemplates and the user's templates file
 * kept in step. SetUp writes three known templates to the file the commands read and starts a new
 * project so the list is filled from it. Helpers read the names from each of the three places so a
 * test can compare them, and Choose moves the combo by key press as a user would.
 */
#include "BindingSupport.h"

#include "app/commands/ProjectCommands.h"
#include "app/commands/TemplateCommands.h"

#include <QFile>
#include <QFileInfo>

// The colour templates on the "General" page, kept in the user's copy of
// the templates file.
class Templates : public TBindingTest
{
protected:
    void SetUp() override
    {
        TBindingTest::SetUp();
        // A failure in the base setup leaves no window to use, so the rest is skipped.
        if (HasFatalFailure())
            return;
        // Three templates of our own in the user's file, read afresh.
        File = Window->Commands().TemplateFile();
        TProject holder;
        holder.ColorTemplates = {Template(QStringLiteral("Red"), QStringLiteral("#FF0000")),
                                 Template(QStringLiteral("Green"), QStringLiteral("#00FF00")),
                                 Template(QStringLiteral("Blue"), QStringLiteral("#0000FF"))};
        holder.SaveTemplates(File);
        // A new project reads the templates file again, so the combo shows exactly the three
        // written above.
        Action("NewProject1")->trigger();
        ASSERT_EQ(Names(), QStringList({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}));
        // Both outputs marked built, so a test can see which of them a template choice makes out
        // of date.
        Document().SetBuilt(true, true);
    }

    // Every colour slot gets its own value, so the checks can tell which template field reached
    // which setting; only the name and the background differ between templates.
    static TColorTemplate Template(const QString &name, const QString &back)
    {
        return {name,
                QStringLiteral("#111111"),
                QStringLiteral("#222222"),
                QStringLiteral("#333333"),
                QStringLiteral("#444444"),
                QStringLiteral("#555555"),
                QStringLiteral("#666666"),
                QStringLiteral("#777777"),
                back,
                QStringLiteral("#999999"),
                QStringLiteral("#AAAAAA")};
    }

    QComboBox *Combo() const { return Find<QComboBox>("TemplateCombo"); }

    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < Combo()->count(); ++i)
            names << Combo()->itemText(i);
        return names;
    }

    QStringList FileNames() const
    {
        TProject holder;
        // A fresh holder loaded from disk, so this shows what was written, not what the window
        // holds.
        holder.LoadTemplates(File);
        QStringList names;
        for (const TColorTemplate &t : holder.ColorTemplates)
            names << t.Name;
        return names;
    }

    QStringList ProjectNames() const
    {
        QStringList names;
        for (const TColorTemplate &t : Document().Project().ColorTemplates)
            names << t.Name;
        return names;
    }

    void Choose(int index)
    {
        // Selecting the entry before and pressing Down reaches index by a key press; for index 0
        // the combo starts from no selection.
        Combo()->setCurrentIndex(index - 1);
        QTest::keyClick(Combo(), Qt::Key_Down);
    }

    QString File;
};

TEST_F(Templates, ChoosingATemplateAppliesItsColoursAndShowsThem)
{
    EXPECT_EQ(Combo()->currentIndex(), 0);
    // Filling the list applied nothing.
    EXPECT_EQ(Value("BackColor"), QStringLiteral("#FFFFFF"));
    EXPECT_FALSE(Document().Modified());
    // Entry 1 is Green, so the back colour becomes #00FF00 and the other colours come from the
    // shared slots of Template.
    Choose(1);
    EXPECT_EQ(Value("BackColor"), QStringLiteral("#00FF00"));
    EXPECT_EQ(Value("BorderColor"), QStringLiteral("#111111"));
    EXPECT_EQ(Value("DropShadowColor"), QStringLiteral("#AAAAAA"));
    EXPECT_EQ(Find<TColorSwatch>("BackPanel")->Color(), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(Find<TClickLabel>("LinkLabel")->TextColor(), QColor(0x44, 0x44, 0x44));
    EXPECT_EQ(Find<TColorSwatch>("TableHeaderPanel")->Color(), QColor(0x22, 0x22, 0x22));
    EXPECT_EQ(Find<TClickLabel>("TableHeaderText")->TextColor(), QColor(0x33, 0x33, 0x33));
    EXPECT_EQ(Find<TColorSwatch>("DropShadowColor")->Color(), QColor(0xAA, 0xAA, 0xAA));
    // The page background is in the thumbnails.
    EXPECT_TRUE(Document().Modified());
    EXPECT_TRUE(Document().ImagesBuilt());
    EXPECT_FALSE(Document().ThumbsBuilt());

    // The drop shadow is drawn into the thumbnails too: a template that
    // changes only its colour makes them out of date.
    Document().SetBuilt(true, true);
    Document().SetModified(false);
    // A fourth template differing from Green only in its shadow colour, added to the project and
    // written to the controls so the combo lists it at index 3.
    TColorTemplate shadow = Template(QStringLiteral("Shadow"), QStringLiteral("#00FF00"));
    shadow.DropShadowColor = QStringLiteral("#123456");
    std::vector<TColorTemplate> all = Document().Project().ColorTemplates;
    all.push_back(shadow);
    Document().SetColorTemplates(all);
    Window->WriteProjectToControls();
    Document().SetBuilt(true, true);
    Document().SetModified(false);
    // The back colour matches the one already applied, so only the shadow changes, and that alone
    // clears the thumbnails' flag.
    Choose(3);
    EXPECT_EQ(Value("DropShadowColor"), QStringLiteral("#123456"));
    EXPECT_TRUE(Document().Modified());
    EXPECT_TRUE(Document().ImagesBuilt());
    EXPECT_FALSE(Document().ThumbsBuilt());
}

TEST_F(Templates, SavingUnderANewNameAppendsTheTemplateToTheListAndTheFile)
{
    Document().SetValue(QStringLiteral("BackColor"), QStringLiteral("#ABCDEF"));
    // Reset so the check at the end shows that saving a template does not mark the project.
    Document().SetModified(false);
    Dialogs->Inputs = {QStringLiteral("Mine")};
    Find<QAbstractButton>("SaveTemplateButton")->click();
    // The name box opens with empty text: the recorded string ends after the second '|'.
    EXPECT_EQ(Dialogs->InputBoxes, QStringList({QStringLiteral("Save color template|Enter template name:|")}));
    EXPECT_EQ(Names().last(), QStringLiteral("Mine"));
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("Mine"));
    // File and project hold the same list after the save, with Mine as the fourth.
    EXPECT_EQ(FileNames(), ProjectNames());
    EXPECT_EQ(FileNames().size(), 4);
    EXPECT_FALSE(Document().Modified());
    // The next project reads it.
    Action("NewProject1")->trigger();
    EXPECT_EQ(Names().size(), 4);
    // Mine is the fourth entry, index 3, and brings back the colour saved with it.
    Choose(3);
    EXPECT_EQ(Value("BackColor"), QStringLiteral("#ABCDEF"));
}

TEST_F(Templates, SavingUnderAnExistingNameAsksBeforeOverwriting)
{
    Document().SetValue(QStringLiteral("BackColor"), QStringLiteral("#ABCDEF"));
    // The file's bytes before the save, or an empty array if it cannot be read, to show that a No
    // answer writes nothing.
    const QByteArray before = [this] {
        QFile f(File);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // No: nothing changes.
    Dialogs->Inputs = {QStringLiteral("GREEN")};
    // GREEN matches Green despite the case, so the overwrite question is asked and answered No.
    Dialogs->Answers = {TMessageButton::No};
    Find<QAbstractButton>("SaveTemplateButton")->click();
    ASSERT_EQ(Dialogs->Boxes.size(), 1u);
    EXPECT_EQ(Dialogs->Boxes[0].Text, QStringLiteral("Template GREEN already exists.\nDo you want to overwrite it?"));
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    // Yes: the template takes the name as typed and the colours; the list
    // keeps showing the name it had.
    Dialogs->Inputs = {QStringLiteral("GREEN")};
    Dialogs->Answers = {TMessageButton::Yes};
    Find<QAbstractButton>("SaveTemplateButton")->click();
    // After Yes the file holds GREEN but the combo still shows Green at index 1.
    EXPECT_EQ(Names(), QStringList({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}));
    EXPECT_EQ(Combo()->currentIndex(), 1);
    EXPECT_EQ(FileNames(), QStringList({QStringLiteral("Red"), QStringLiteral("GREEN"), QStringLiteral("Blue")}));
    EXPECT_EQ(Document().Project().ColorTemplates[1].BackColor, QStringLiteral("#ABCDEF"));
    // Cancelling the name box does nothing.
    Find<QAbstractButton>("SaveTemplateButton")->click();
    // The Inputs queue is empty, so the name box returns nullopt and no third question joins the
    // two overwrite boxes.
    EXPECT_EQ(Dialogs->Boxes.size(), 2u);
}

TEST_F(Templates, DeletingSelectsTheEntryBeforeOrTheFirst)
{
    // The first entry is current, so Red is the one asked about; No keeps all three.
    Dialogs->Answers = {TMessageButton::No};
    Find<QAbstractButton>("DeleteTemplateButton")->click();
    EXPECT_EQ(Dialogs->Boxes.back().Text, QStringLiteral("Do you want to delete color template \"Red\" ?"));
    EXPECT_EQ(Names().size(), 3);

    // The first of three: the new first is selected.
    Dialogs->Answers = {TMessageButton::Yes};
    Find<QAbstractButton>("DeleteTemplateButton")->click();
    EXPECT_EQ(Names(), QStringList({QStringLiteral("Green"), QStringLiteral("Blue")}));
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("Green"));
    // The last: the one before it.
    Combo()->setCurrentIndex(1);
    Dialogs->Answers = {TMessageButton::Yes};
    Find<QAbstractButton>("DeleteTemplateButton")->click();
    EXPECT_EQ(Names(), QStringList({QStringLiteral("Green")}));
    EXPECT_EQ(Combo()->currentIndex(), 0);
    // The only one: the list is empty and shows nothing.
    Dialogs->Answers = {TMessageButton::Yes};
    Find<QAbstractButton>("DeleteTemplateButton")->click();
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_TRUE(Combo()->currentText().isEmpty());
    EXPECT_TRUE(FileNames().isEmpty());
    EXPECT_TRUE(ProjectNames().isEmpty());
    // Nothing left to delete: nothing is asked.
    const size_t boxes = Dialogs->Boxes.size();
    Find<QAbstractButton>("DeleteTemplateButton")->click();
    EXPECT_EQ(Dialogs->Boxes.size(), boxes);
    EXPECT_FALSE(Document().Modified());
    // Every question above had a scripted answer, so none fell back to its escape button.
    EXPECT_EQ(Dialogs->Unexpected, 0);
}

TEST_F(Templates, ATemplatesFileThatCannotBeWrittenIsNamedAndNothingIsLost)
{
    // Owner read permission only, so writing the templates file fails.
    QFile::setPermissions(File, QFileDevice::ReadOwner);
    const QByteArray before = [this] {
        QFile f(File);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Dialogs->Inputs = {QStringLiteral("Mine")};
    Find<QAbstractButton>("SaveTemplateButton")->click();
    // Queued after the save, so it answers the delete question.
    Dialogs->Answers = {TMessageButton::Yes};
    Find<QAbstractButton>("DeleteTemplateButton")->click();
    ASSERT_GE(Dialogs->Boxes.size(), 2u);
    for (const auto &box : Dialogs->Boxes) {
        if (box.Kind == TMessageKind::Error) {
            EXPECT_TRUE(box.Text.contains(QDir::toNativeSeparators(File))) << box.Text.toStdString();
        }
    }
    // One error for the failed save and one for the failed delete, each naming the file.
    EXPECT_EQ(std::count_if(Dialogs->Boxes.begin(), Dialogs->Boxes.end(),
                            [](const auto &b) { return b.Kind == TMessageKind::Error; }),
              2);
    // Neither failure changed the combo or the project's list.
    EXPECT_EQ(Names(), QStringList({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}));
    EXPECT_EQ(ProjectNames(), Names());
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    // Write permission given back, so the last save can succeed.
    QFile::setPermissions(File, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The list still works.
    Dialogs->Inputs = {QStringLiteral("Mine")};
    Find<QAbstractButton>("SaveTemplateButton")->click();
    EXPECT_EQ(Names().size(), 4);
}
