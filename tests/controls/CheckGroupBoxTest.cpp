/*
 * Tests for TCheckGroupBox, a group box whose controls are enabled only while an assigned check
 * box is checked. TPage builds the usual arrangement: a check box and a group as siblings on one
 * page, with the box assigned through SetCheckComponent once the group's controls exist. The tests
 * click or set the box from code, then read the children's enabled state, the enabledSet and
 * checkToggled signals, the box's position and visibility, and the group's caption.
 */
#include "controls/CheckGroupBox.h"
#include "project/Errors.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A page holding one check group: its check box and two controls.
struct TPage
{
    // The page is shown at the end so positions, visibility and enabled state are those of a live
    // window.
    TPage()
    {
        page.resize(300, 200);
        check = new QCheckBox(QStringLiteral("Resize Images"), &page);
        group = new TCheckGroupBox(QStringLiteral("Resize"), &page);
        group->setGeometry(10, 20, 200, 120);
        auto *layout = new QVBoxLayout(group);
        first = new QLineEdit(group);
        second = new QLineEdit(group);
        layout->addWidget(first);
        layout->addWidget(second);
        group->SetCheckComponent(check);
        page.show();
    }

    // These two are not opposites: with one control on and one off, both return false, so each
    // check asks for the exact state it expects.
    bool ContentsEnabled() const { return first->isEnabled() && second->isEnabled(); }
    bool ContentsDisabled() const { return !first->isEnabled() && !second->isEnabled(); }

    QWidget page;
    QCheckBox *check;
    TCheckGroupBox *group;
    QLineEdit *first;
    QLineEdit *second;
};

} // namespace

TEST(CheckGroupBox, ContentsFollowTheCheckBox)
{
    TPage p;
    // Assigning an unchecked box disables the contents at once, without any click.
    EXPECT_TRUE(p.ContentsDisabled());
    // The box that enables the group stays usable.
    EXPECT_TRUE(p.check->isEnabled());

    QSignalSpy enabled(p.group, &TCheckGroupBox::enabledSet);
    p.check->click();
    EXPECT_TRUE(p.ContentsEnabled());
    ASSERT_EQ(enabled.size(), 1);
    EXPECT_TRUE(enabled.at(0).at(0).toBool());

    p.check->click();
    EXPECT_TRUE(p.ContentsDisabled());
    EXPECT_FALSE(enabled.last().at(0).toBool());
}

TEST(CheckGroupBox, EnablingFromCodeKeepsAnUncheckedGroupsContentsDisabled)
{
    TPage p;
    QSignalSpy enabled(p.group, &TCheckGroupBox::enabledSet);
    // SetEnabled(true) turns the group itself on and emits enabledSet(true), but the unchecked box
    // still keeps its controls off.
    p.group->SetEnabled(true);
    EXPECT_TRUE(p.group->OwnEnabled());
    EXPECT_TRUE(p.ContentsDisabled());
    ASSERT_EQ(enabled.size(), 1);
    EXPECT_TRUE(enabled.at(0).at(0).toBool());
}

TEST(CheckGroupBox, CheckedStateSetFromCodeRunsTheRuleOnlyWhenItChanges)
{
    TPage p;
    QSignalSpy toggled(p.group, &TCheckGroupBox::checkToggled);
    p.check->setChecked(true);
    EXPECT_TRUE(p.ContentsEnabled());
    // Setting the same state a second time emits no second checkToggled.
    p.check->setChecked(true);
    EXPECT_EQ(toggled.size(), 1);
}

TEST(CheckGroupBox, TheCheckBoxsHandlersRunAfterTheGroupsRule)
{
    TPage p;
    bool enabledWhenHandled = false;
    // The handler samples the first control on checkToggled; reading true proves the group had
    // already applied its rule.
    QObject::connect(p.group, &TCheckGroupBox::checkToggled, p.group,
                     [&] { enabledWhenHandled = p.first->isEnabled(); });
    p.check->click();
    EXPECT_TRUE(enabledWhenHandled);
}

TEST(CheckGroupBox, WithoutCheckComponentItCountsAsCheckedAndShowsItsCaption)
{
    QWidget page;
    TCheckGroupBox group(QStringLiteral("Plain"), &page);
    auto *edit = new QLineEdit(&group);
    // With no check component the group counts as checked and Update enables its children.
    // Assigning a box blanks the title and keeps it in OldCaption, and assigning nullptr brings it
    // back.
    EXPECT_TRUE(group.IsChecked());
    EXPECT_EQ(group.title(), QStringLiteral("Plain"));
    group.Update();
    EXPECT_TRUE(edit->isEnabled());

    QCheckBox check(QStringLiteral("Check"), &page);
    group.SetCheckComponent(&check);
    EXPECT_EQ(group.title(), QString());
    EXPECT_EQ(group.OldCaption(), QStringLiteral("Plain"));
    group.SetCheckComponent(nullptr);
    EXPECT_EQ(group.title(), QStringLiteral("Plain"));
}

TEST(CheckGroupBox, MovingOrResizingTheGroupMovesItsCheckBox)
{
    TPage p;
    // The box's offset from the group is taken once and must survive both the move and the resize.
    // The box's bottom edge must also lie above the first control.
    const QPoint offset = p.check->pos() - p.group->pos();
    EXPECT_GE(offset.x(), 0);
    // In the caption row, above the group's controls.
    EXPECT_LT(p.check->geometry().bottom(), p.group->pos().y() + p.first->y());
    p.group->move(40, 60);
    EXPECT_EQ(p.check->pos() - p.group->pos(), offset);
    p.group->resize(250, 150);
    EXPECT_EQ(p.check->pos() - p.group->pos(), offset);
    // Drawn above the group's frame, not under it.
    EXPECT_GT(p.page.children().indexOf(p.check), p.page.children().indexOf(p.group));
}

TEST(CheckGroupBox, ACheckGroupCannotBeTheCheckComponent)
{
    TPage p;
    // A second group on the same page is refused with an EError, and the original box stays
    // assigned.
    TCheckGroupBox other(QString(), &p.page);
    try {
        p.group->SetCheckComponent(&other);
        FAIL() << "no error";
    } catch (const EError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Assigned TCheckGroupBox to itself"));
    }
    EXPECT_EQ(p.group->CheckComponent(), p.check);
}

TEST(CheckGroupBox, ForgetsADestroyedCheckComponent)
{
    TPage p;
    // Deleting the box directly, without SetCheckComponent(nullptr), must still clear it, count
    // the group as checked and restore the caption.
    delete p.check;
    EXPECT_EQ(p.group->CheckComponent(), nullptr);
    EXPECT_TRUE(p.group->IsChecked());
    EXPECT_EQ(p.group->title(), QStringLiteral("Resize"));
}

TEST(CheckGroupBox, ANestedCheckGroupAppliesTheRuleToItsOwnControls)
{
    // The inner box is a child of the outer group. Unchecking the outer group therefore disables
    // the inner box and the inner edit together, even though the inner box stays checked.
    TPage p;
    auto *innerCheck = new QCheckBox(QStringLiteral("Inner"), p.group);
    auto *inner = new TCheckGroupBox(QStringLiteral("Inner"), p.group);
    auto *edit = new QLineEdit(inner);
    inner->SetCheckComponent(innerCheck);
    innerCheck->setChecked(true);
    p.check->setChecked(true);
    EXPECT_TRUE(edit->isEnabled());
    innerCheck->setChecked(false);
    EXPECT_FALSE(edit->isEnabled());
    innerCheck->setChecked(true);
    p.check->setChecked(false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(innerCheck->isEnabled());
}

TEST(CheckGroupBox, HidingTheGroupHidesItsCheckBox)
{
    TPage p;
    p.group->hide();
    EXPECT_FALSE(p.check->isVisible());
    p.group->show();
    EXPECT_TRUE(p.check->isVisible());
}

TEST(CheckGroupBox, TheCheckBoxFollowsTheGroupToANewParent)
{
    TPage p;
    QWidget other;
    // Reparenting the group carries its check box to the same new parent.
    p.group->setParent(&other);
    EXPECT_EQ(p.check->parentWidget(), &other);
}
