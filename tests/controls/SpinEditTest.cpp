#include "controls/SpinEdit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <climits>

namespace {

// A spin edit in a window with a second control to move the keyboard to.
struct TSpinWindow
{
    TSpinWindow(int min, int max, int value)
    {
        spin = new TSpinEdit(&window);
        spin->setRange(min, max);
        spin->setValue(value);
        other = new QLineEdit(&window);
        other->move(0, 60);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        spin->setFocus();
    }

    // Replaces the text as a user does: select all, type.
    void Type(const QString &text)
    {
        spin->selectAll();
        if (text.isEmpty())
            QTest::keyClick(spin, Qt::Key_Backspace);
        else
            QTest::keyClicks(spin, text);
    }

    void LeaveIt() { other->setFocus(); }

    QString Text() const { return spin->findChild<QLineEdit *>()->text(); }

    QWidget window;
    TSpinEdit *spin = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace

TEST(SpinEdit, TypingReadsAsANumberWithinTheRangeAtEveryKeystroke)
{
    TSpinWindow w(20, 4000, 800);
    QSignalSpy changed(w.spin, &QSpinBox::valueChanged);
    w.Type(QStringLiteral("1500"));
    // 1 and 15 lie below the range and read as its minimum.
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 20);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 150);
    EXPECT_EQ(changed.at(2).at(0).toInt(), 1500);
    EXPECT_EQ(w.Text(), QStringLiteral("1500"));
}

TEST(SpinEdit, AValueOutsideTheRangeIsCorrectedWhenTheEditIsLeft)
{
    const struct
    {
        int Min, Max, Start;
        const char *Typed;
        int Value;         // while typing and after
        const char *Shown; // after leaving
    } kCases[] = {
        {20, 4000, 800, "5", 20, "20"}, // below: the minimum
        {10, 100, 85, "", 10, "10"},    // empty: the minimum
        {10, 100, 85, "-", 10, "10"},   // a lone sign: the minimum
        {1, 50, 5, "0", 1, "1"},
        {INT_MIN, INT_MAX, 5, "", 0, "0"}, // open range: empty reads as 0
        {INT_MIN, INT_MAX, 5, "-", 0, "0"},
        {INT_MIN, INT_MAX, 5, "-12", -12, "-12"},
        {0, 99, 8, "+7", 7, "7"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.Typed);
        TSpinWindow w(c.Min, c.Max, c.Start);
        w.Type(QLatin1String(c.Typed));
        EXPECT_EQ(w.spin->value(), c.Value);
        w.LeaveIt();
        EXPECT_EQ(w.spin->value(), c.Value);
        EXPECT_EQ(w.Text(), QLatin1String(c.Shown));
    }
}

TEST(SpinEdit, OnlyDigitsAndASignCanBeTypedUpToTheTypingLimit)
{
    TSpinWindow w(10, 100, 85);
    EXPECT_EQ(w.spin->TypingLimit(), 3);
    w.Type(QStringLiteral("4x2.5"));
    EXPECT_EQ(w.Text(), QStringLiteral("425"));
    EXPECT_EQ(w.spin->value(), 100);
    w.Type(QStringLiteral("12345"));
    EXPECT_EQ(w.Text(), QStringLiteral("123"));

    // The limit follows the range's widest bound unless one is given.
    TSpinEdit thumbs;
    thumbs.setRange(20, 3000);
    EXPECT_EQ(thumbs.TypingLimit(), 4);
    thumbs.SetTypingLimit(2);
    EXPECT_EQ(thumbs.TypingLimit(), 2);
    TSpinEdit open;
    open.setRange(INT_MIN, INT_MAX);
    EXPECT_EQ(open.TypingLimit(), 11);
}

TEST(SpinEdit, AValueFromCodeIsKeptWithinTheRange)
{
    TSpinEdit spin;
    spin.setRange(20, 4000);
    spin.setValue(800);
    QSignalSpy changed(&spin, &QSpinBox::valueChanged);
    spin.setValue(10);
    EXPECT_EQ(spin.value(), 20);
    spin.setValue(5);
    // Already at the bound: nothing changed, nothing reported.
    EXPECT_EQ(changed.size(), 1);
}

TEST(SpinEdit, WithoutTypingOnlyTheArrowsChangeIt)
{
    TSpinWindow w(INT_MIN, INT_MAX, 90);
    w.spin->setSingleStep(90);
    w.spin->SetTypingAllowed(false);
    QTest::keyClicks(w.spin, QStringLiteral("5"));
    EXPECT_EQ(w.spin->value(), 90);
    QTest::keyClick(w.spin, Qt::Key_Up);
    EXPECT_EQ(w.spin->value(), 180);
}
