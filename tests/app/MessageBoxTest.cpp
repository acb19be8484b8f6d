/*
 * Checks TListMessageBox, the message box that shows a long text's lines as rows of a scrolling
 * list, and checks that TWidgetDialogs picks it for long texts. Failures builds a heading line
 * followed by count failure lines. One test shows a 200-line box over a window and checks that it
 * fits the screen; the other answers a modal box from a timer.
 */
#include "app/dialogs/Dialogs.h"
#include "app/dialogs/ListMessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString Failures(int count)
{
    // For count 3: "3 files could not be turned into images:", then lines ending in IMG_0001.JPG,
    // IMG_0002.JPG and IMG_0003.JPG, with the numbers padded to four digits.
    QString text = QStringLiteral("%1 files could not be turned into images:").arg(count);
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("\nCannot read /home/user/Pictures/Holiday 2024/IMG_%1.JPG: not a known image format")
                    .arg(i, 4, 10, QLatin1Char('0'));
    return text;
}

} // namespace

TEST(ListMessageBox, TwoHundredFailuresFitTheScreenOneRowEach)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TListMessageBox box(Failures(200), TMessageKind::Error, TMessageButton::Ok, TMessageButton::Ok, &window);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_LE(box.frameGeometry().height(), screen.height());
    EXPECT_LE(box.frameGeometry().width(), screen.width());
    // The heading is not a row: 200 failure lines make 200 rows, and the last of them is IMG_0200.
    ASSERT_EQ(box.List()->count(), 200);
    EXPECT_EQ(box.List()->item(199)->text(),
              QStringLiteral("Cannot read /home/user/Pictures/Holiday 2024/IMG_0200.JPG: not a known image format"));
    QPushButton *ok = box.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isVisible());
    const QRect okOnScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    // The OK button must lie wholly inside the screen's available area, whatever the text's
    // length.
    EXPECT_TRUE(screen.contains(okOnScreen)) << okOnScreen.y() << " " << screen.height();
    // The rows scroll inside the list.
    EXPECT_TRUE(box.List()->verticalScrollBar()->isVisible());
}

TEST(ListMessageBox, TheDesktopsDialogsUseItForLongTextsAndEscapeAnswersItsEscapeButton)
{
    QWidget window;
    TWidgetDialogs dialogs(&window);
    bool listed = false;
    // ShowDialog blocks in a modal loop; the zero timer runs inside that loop, finds the modal box
    // and answers it, and closes any other kind of box so the test cannot hang.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<TListMessageBox *>(QApplication::activeModalWidget());
        listed = box != nullptr;
        if (box)
            QTest::keyClick(box, Qt::Key_Escape);
        else if (QWidget *other = QApplication::activeModalWidget())
            other->close();
    });
    // Escape answers with the escape button passed in, No.
    EXPECT_EQ(dialogs.ShowDialog(Failures(30), TMessageKind::Confirmation, TMessageButton::Yes | TMessageButton::No,
                                 TMessageButton::No),
              TMessageButton::No);
    EXPECT_TRUE(listed);
    // Three failure lines are too few for the list box.
    EXPECT_FALSE(TListMessageBox::Wanted(Failures(3)));
}
