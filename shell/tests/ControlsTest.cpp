/*
 * Drives real widgets with simulated mouse input and checks the signals, geometry and pixels that
 * result. The label tests built on the fixture start from one label inside a window already on
 * screen, and attach signal spies before sending input, so the counts cover just that input. Where
 * a press starts a drag, a replaceable drag runner stands between the label and the desktop, and
 * it stays installed from one test to the next. Twip rounding, shape painting and option selection
 * are checked without showing a window.
 */
#include <gtest/gtest.h>

#include <QDrag>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "IndexedLabel.h"
#include "Mouse.h"
#include "OptionButtons.h"
#include "Shape.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

TEST(Twips, FifteenTwipsToAPixelRoundedToTheNearest) {
    // 7 and 8 lie on either side of half a pixel: (7 + 7) / 15 gives 0 and (8 + 7) / 15 gives 1.
    // Negative values are rounded by magnitude, so -60 becomes -(67 / 15) = -4.
    const std::pair<int, int> cases[] = {{0, 0},    {15, 1},   {255, 17},  {285, 19},
                                         {30, 2},   {7, 0},    {8, 1},     {5085, 339},
                                         {-15, -1}, {-60, -4}, {4965, 331}};
    for (auto [twips, pixels] : cases) EXPECT_EQ(TwipsToPixels(twips), pixels) << twips;
    EXPECT_EQ(TwipsRect(240, 240, 255, 255), QRect(16, 16, 17, 17));
}

// In pixels the label covers 20 x 20 at (10, 10) of a 100 x 100 parent, which leaves room around
// it for events outside its edges.
class IndexedLabelTest : public ::testing::Test {
protected:
    IndexedLabelTest() {
        parent.resize(100, 100);
        PlaceInTwips(label, 150, 150, 300, 300);
        parent.show();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and so
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    QWidget parent;
    // Declared after the parent so that it is destroyed first and leaves the parent's child list;
    // the other way round, the parent would delete a member it did not allocate.
    IndexedLabel label{&parent, 7};
};

TEST_F(IndexedLabelTest, ReportsItsIndexWithEveryButtonAndClicksOnlyForTheLeft) {
    QSignalSpy downs(&label, &IndexedLabel::MouseDown);
    QSignalSpy clicks(&label, &IndexedLabel::Click);
    QTest::mouseClick(&label, Qt::RightButton, Qt::ShiftModifier, QPoint(3, 4));
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].toInt(), 7);
    EXPECT_EQ(downs[0][1].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(downs[0][2].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(downs[0][3].toPoint(), QPoint(3, 4));
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 7);
}

TEST_F(IndexedLabelTest, ReleasingOutsideIsNoClick) {
    QSignalSpy clicks(&label, &IndexedLabel::Click);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(2, 2));
    // x = 40 is past the label's 20 pixels but still inside the parent. The release is sent to the
    // label all the same, so the label itself has to notice that the point is outside.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(40, 2));
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(IndexedLabelTest, TheSecondPressOfADoubleClickIsOnlyADoubleClick) {
    QSignalSpy downs(&label, &IndexedLabel::MouseDown);
    QSignalSpy clicks(&label, &IndexedLabel::Click);
    QSignalSpy doubles(&label, &IndexedLabel::DblClick);
    DoubleClick(&label, Qt::LeftButton);
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(doubles.count(), 1);
    DoubleClick(&label, Qt::RightButton);
    // The left double click added one press and the right one adds two, 1 + 2 = 3.
    EXPECT_EQ(downs.count(), 3) << "other buttons have no double click";

    // A quick click on the neighbour, which the toolkit takes for a double click, is a press.
    IndexedLabel neighbour(&parent, 8);
    // Directly right of the label, at x = 10 + 20 = 30, so the two touch without overlapping.
    neighbour.setGeometry(label.geometry().translated(label.width(), 0));
    // A child created after its parent was shown stays hidden until it is shown itself.
    neighbour.show();
    QSignalSpy neighbourDowns(&neighbour, &IndexedLabel::MouseDown);
    QSignalSpy neighbourClicks(&neighbour, &IndexedLabel::Click);
    QTest::mouseClick(&label, Qt::LeftButton);
    QTest::mouseDClick(&neighbour, Qt::LeftButton);
    QTest::mouseRelease(&neighbour, Qt::LeftButton);
    EXPECT_EQ(neighbourDowns.count(), 1);
    EXPECT_EQ(neighbourClicks.count(), 1);
}

TEST_F(IndexedLabelTest, WithADragIconALeftPressStartsADragInsteadOfAClick) {
    QSignalSpy downs(&label, &IndexedLabel::MouseDown);
    QSignalSpy clicks(&label, &IndexedLabel::Click);
    QSignalSpy ended(&label, &IndexedLabel::DragEnded);
    QPixmap icon(16, 16);
    icon.fill(Qt::green);
    label.SetDragIcon(icon);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(LastDragSource(), &label);
    // Checked straight after the click, so the drag must have started and ended before mouseClick
    // returned.
    ASSERT_EQ(ended.count(), 1) << "the window learns that the drag is over";
    EXPECT_EQ(ended[0][0].toInt(), 7);
    EXPECT_EQ(downs.count(), 0);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_EQ(downs.count(), 1) << "other buttons press as on any control";

    // A null pixmap turns dragging off again, and the next left press is an ordinary click, the
    // first one counted here.
    label.SetDragIcon(QPixmap());
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(IndexedLabelTest, TheDragIconIsThePointerWhereverTheDragIs) {
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    label.SetDragIcon(icon);
    qint64 moving = 0;
    qint64 refused = 0;
    QSize carried;
    QImage picture;
    QPoint hotSpot;
    std::vector<QImage> pointers;
    // The drag is within reach only inside this call, so everything the checks need is copied out
    // to locals. Comparing cache keys later tells whether a cursor is the very same pixmap as the
    // icon, without comparing pixels.
    IndexedLabel::SetDragRunner([&](IndexedLabel&, QDrag& drag) {
        moving = drag.dragCursor(Qt::MoveAction).cacheKey();
        refused = drag.dragCursor(Qt::IgnoreAction).cacheKey();
        for (const Qt::DropAction action : {Qt::MoveAction, Qt::IgnoreAction})
            pointers.push_back(drag.dragCursor(action).toImage());
        carried = drag.pixmap().size();
        picture = drag.pixmap().toImage();
        hotSpot = drag.hotSpot();
    });
    QTest::mouseClick(&label, Qt::LeftButton);
    // The runner is set for the class, not for one label, and the lambda refers to this test's
    // locals. Recording therefore has to be back before the test can return, including early
    // through an ASSERT below.
    RecordDragsInsteadOfRunningThem();
#ifdef Q_OS_WIN
    // One pointer bitmap is made of the picture and the pointer, spanning both from the hot spot:
    // the piece centred on it and a transparent pointer, so the bitmap stays the piece's size.
    EXPECT_EQ(picture, icon.toImage());
    EXPECT_EQ(hotSpot, QPoint(16, 16));
    ASSERT_EQ(pointers.size(), 2u);
    for (const QImage& pointer : pointers) {
        ASSERT_EQ(pointer.size(), QSize(1, 1));
        EXPECT_EQ(qAlpha(pointer.pixel(0, 0)), 0) << "also where nothing takes the drop";
        // With the pointer at the origin, the picture spans -16 to 15 on both axes and already
        // covers the 1 x 1 pointer, so the union stays 32 x 32, within the limit of 33.
        const QRect bitmap = QRect(-hotSpot, carried).united(QRect(QPoint(0, 0), pointer.size()));
        EXPECT_LE(bitmap.width(), 33);
        EXPECT_LE(bitmap.height(), 33);
    }
#else
    EXPECT_EQ(moving, icon.cacheKey());
    EXPECT_EQ(refused, icon.cacheKey()) << "also where nothing takes the drop";
    EXPECT_EQ(carried, QSize(1, 1)) << "no second picture beside the pointer";
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    // A desktop without a compositor draws even that transparent pixel, as a white one: wherever
    // the pointer is, the picture lies off every screen.
    const QRect desktop = label.screen()->virtualGeometry();
    // One corner is not enough. On an 800 pixel wide desktop a hot spot of x = 100 puts the
    // picture at -100 from the left edge, off screen, but at 699 from the right edge, in plain
    // view.
    for (const QPoint pointer : {desktop.topLeft(), desktop.topRight(), desktop.bottomLeft(),
                                 desktop.bottomRight(), desktop.center()}) {
        const QRect drawn(pointer - hotSpot, carried);
        EXPECT_FALSE(drawn.intersects(desktop)) << pointer.x() << "," << pointer.y();
    }
#endif
}

TEST_F(IndexedLabelTest, OnlyAControlThatHandlesDropsTakesThem) {
    EXPECT_FALSE(label.acceptDrops()) << "a drop passes through to what lies behind";
    // Connecting a handler is the only step between the two checks, so the connection itself must
    // switch drops on.
    QObject::connect(&label, &IndexedLabel::DragDrop, [](int, QPoint) {});
    EXPECT_TRUE(label.acceptDrops());
}

TEST(IndexedLabel, PointerMovesReachTheHandlerOrNobody) {
    struct Tracker : QWidget {
        using QWidget::QWidget;
        int moves = 0;
        void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    };
    Tracker window;
    // Without tracking, Qt delivers moves to a widget only while a button is held, and the zero
    // expected below would prove nothing about the label.
    window.setMouseTracking(true);
    window.resize(100, 100);
    IndexedLabel silent(&window);
    silent.setGeometry(0, 0, 50, 50);
    IndexedLabel listening(&window, 3);
    listening.setGeometry(50, 0, 50, 50);
    // The spy connects to MouseMove and so is this label's handler; the silent label gets no
    // connection.
    QSignalSpy moves(&listening, &IndexedLabel::MouseMove);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseMove(&window, QPoint(10, 10));
    QTest::mouseMove(&window, QPoint(12, 10));
    EXPECT_EQ(window.moves, 0) << "a control without a handler keeps moves from the window";
    QTest::mouseMove(&window, QPoint(70, 10));
    // At least one, since the number of move events delivered is not fixed; fatal, because last()
    // needs an entry.
    ASSERT_GE(moves.count(), 1);
    EXPECT_EQ(moves.last()[0].toInt(), 3);
    QTest::mouseMove(&window, QPoint(70, 80));
    EXPECT_GE(window.moves, 1);
}

TEST_F(IndexedLabelTest, KnowsWhichPictureItShows) {
    QPixmap red(4, 4);
    red.fill(Qt::red);
    QPixmap blue(4, 4);
    blue.fill(Qt::blue);
    EXPECT_FALSE(label.Shows(red));
    label.SetPicture(red);
    EXPECT_TRUE(label.Shows(red));
    // The copy shares its pixel data with the original, so it counts as the same picture.
    EXPECT_TRUE(label.Shows(QPixmap(red)));
    EXPECT_FALSE(label.Shows(blue));
}

TEST(ShapeAndLine, LetTheMouseThroughAndDrawInsideTheirBox) {
    QWidget parent;
    Shape frame(&parent, Shape::Kind::Rectangle);
    frame.setGeometry(0, 0, 20, 10);
    frame.SetBorderColor(Qt::red);
    frame.SetBorderWidth(2);
    Line line(&parent, Qt::blue, 2);
    // In twips, and drawn from right to left: x runs from 5100 / 15 = 340 down to 120 / 15 = 8,
    // both at y = 10. The geometry has to hold both ends although the first lies to the right of
    // the second.
    line.SetEnds(5100, 150, 120, 150);
    EXPECT_TRUE(frame.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(line.testAttribute(Qt::WA_TransparentForMouseEvents));

    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps the image transparent wherever the shape itself
    // paints nothing, which the alpha check relies on.
    frame.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    // The last pixel of the 20 x 10 box: the 2 pixel border must lie wholly inside the edges.
    EXPECT_EQ(image.pixelColor(19, 9), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10, 5).alpha(), 0) << "an outline leaves its inside clear";
    EXPECT_TRUE(line.geometry().contains(QPoint(8, 10)));
    EXPECT_TRUE(line.geometry().contains(QPoint(340, 10)));
}

TEST(OptionButtons, AStoredLevelOutOfRangeKeepsTheDesignSelection) {
    QWidget parent;
    OptionButtons options(&parent,
                          {{"Fácil", {210, 3840, 735, 255}},
                           {"Medio", {1170, 3840, 735, 255}},
                           {"Difícil", {2250, 3840, 735, 255}}},
                          1);
    EXPECT_EQ(options.Selected(), 1);
    // The numbers divide evenly by 15 (2250 gives 150, 735 gives 49), so the way to pixels and
    // back loses nothing.
    EXPECT_EQ(GeometryInTwips(options.Button(2)), QRect(2250, 3840, 735, 255));
    // One below the first index, one past the last, and a value far out of range.
    for (int damaged : {-1, 3, 32767}) {
        options.Select(damaged);
        EXPECT_EQ(options.Selected(), 1) << damaged;
    }
    options.Select(2);
    EXPECT_EQ(options.Selected(), 2);
    EXPECT_FALSE(options.Button(1).isChecked());
}

}  // namespace
}  // namespace tesmira
