/*
 * Tests for TButtonEdit, a line edit with a tool button inside it. Each test builds and shows the
 * widget so its geometry, enabled state and focus are real, then checks the button against the
 * edit.
 */
#include "controls/ButtonEdit.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(ButtonEdit, DisablingTheEditDisablesItsButton)
{
    TButtonEdit edit;
    edit.show();
    EXPECT_TRUE(edit.Button()->isEnabled());
    edit.setEnabled(false);
    EXPECT_FALSE(edit.Button()->isEnabled());
    edit.setEnabled(true);
    EXPECT_TRUE(edit.Button()->isEnabled());
}

TEST(ButtonEdit, TextNeverRunsUnderTheButton)
{
    TButtonEdit edit;
    edit.resize(200, edit.sizeHint().height());
    edit.show();
    const QRect button = edit.Button()->geometry();
    EXPECT_EQ(button.width(), button.height());
    EXPECT_LE(button.right(), edit.width() - 1);
    // The right text margin must be at least 2 pixels wider than the square button, so typed text
    // stops short of it.
    EXPECT_GE(edit.textMargins().right(), button.width() + 2);
    EXPECT_EQ(edit.Button()->text(), QStringLiteral("..."));
}

TEST(ButtonEdit, AClickFiresTheEventAndFocusesTheEdit)
{
    QWidget window;
    auto *edit = new TButtonEdit(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus is moved elsewhere first, so hasFocus below proves the click itself focused the edit.
    other->setFocus();
    QSignalSpy clicked(edit, &TButtonEdit::buttonClicked);
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_TRUE(edit->hasFocus());
    // The button is reached with the mouse, not the Tab key.
    EXPECT_EQ(edit->Button()->focusPolicy(), Qt::NoFocus);
}
