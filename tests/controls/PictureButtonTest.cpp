/*
 * Tests for several small controls: TPictureButton in an exclusive button group and with word
 * wrap, TColorSwatch, TRadioGroup and the size hint of TSpinEdit. Each test builds the control,
 * drives it from code or with simulated input, then checks the signals, state or size that result.
 */
#include "controls/PictureButton.h"
#include "controls/ColorSwatch.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <climits>

TEST(PictureButton, OneOfAGroupIsDownAndCodeDoesNotClick)
{
    QWidget bar;
    QButtonGroup group;
    TPictureButton *buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new TPictureButton(&bar);
        buttons[i]->setCheckable(true);
        // A QButtonGroup is exclusive by default, so checking one checkable button unchecks the
        // rest.
        group.addButton(buttons[i], i);
    }
    bar.show();
    QSignalSpy clicked(buttons[2], &TPictureButton::clicked);
    // Checking from code emits no clicked, unlike the mouse click that follows.
    buttons[2]->setChecked(true);
    EXPECT_EQ(clicked.size(), 0);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[2]->isChecked());
    // A click on the button already down keeps it down.
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_TRUE(buttons[0]->isChecked());
}

TEST(PictureButton, AWrappedCaptionTakesMoreLinesNotMoreWidth)
{
    TPictureButton one, wrapped;
    one.setText(QStringLiteral("Image and Video Pages"));
    wrapped.setText(QStringLiteral("Image and Video Pages"));
    wrapped.SetWordWrap(true);
    // Same text: with wrapping, the hint grows taller and narrower.
    EXPECT_LT(wrapped.sizeHint().width(), one.sizeHint().width());
    EXPECT_GT(wrapped.sizeHint().height(), one.sizeHint().height());
}

TEST(ColorSwatch, ClickedByMouseAndKeyboard)
{
    TColorSwatch swatch;
    swatch.resize(40, 20);
    swatch.show();
    QSignalSpy clicked(&swatch, &TColorSwatch::clicked);
    QTest::mouseClick(&swatch, Qt::LeftButton);
    // A mouse click and the Space key each count as one click.
    QTest::keyClick(&swatch, Qt::Key_Space);
    EXPECT_EQ(clicked.size(), 2);
    swatch.SetColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(swatch.Color(), QColor(0x12, 0x34, 0x56));
}

TEST(RadioGroup, SelectionByClickAndFromCode)
{
    TRadioGroup group(QStringLiteral("Existing Files"));
    group.SetItems({QStringLiteral("Overwrite"), QStringLiteral("Ask me"), QStringLiteral("Skip")}, 3);
    // No item is selected until one is set.
    EXPECT_EQ(group.ItemIndex(), -1);
    QSignalSpy changed(&group, &TRadioGroup::itemIndexChanged);
    group.SetItemIndex(1);
    EXPECT_EQ(group.ItemIndex(), 1);
    group.SetItemIndex(1);
    group.Button(2)->click();
    EXPECT_EQ(group.ItemIndex(), 2);
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    ASSERT_EQ(changed.size(), 3);
    // Setting index 1 twice emits once, so the spy holds three changes: 1, the click to 2, and -1
    // for clearing.
    EXPECT_EQ(changed.at(2).at(0).toInt(), -1);
    EXPECT_EQ(group.Items(),
              QStringList({QStringLiteral("Overwrite"), QStringLiteral("Ask me"), QStringLiteral("Skip")}));
}

TEST(SpinEdit, AnOpenRangeIsSizedForItsDigitsNotItsBounds)
{
    TSpinEdit open, sized;
    open.setRange(INT_MIN, INT_MAX);
    sized.setRange(INT_MIN, INT_MAX);
    sized.SetDigits(5);
    // Across the full int range the hint fits the widest bound; SetDigits(5) fits five digits,
    // which is narrower.
    EXPECT_LT(sized.sizeHint().width(), open.sizeHint().width());
}
