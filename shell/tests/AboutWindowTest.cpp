/*
 * Drives the about box with synthetic mouse and key events, and checks its layout, what closes it
 * and what its two links do. The tests share a fixture whose launcher widget holds the title and
 * icon, and they call Open before sending any event. Outcomes are read from the box's visibility,
 * from the fonts of its link labels and from the addresses recorded in services.shell.opened.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "AboutWindow.h"
#include "IndexedLabel.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

class AboutTest : public ::testing::Test {
protected:
    AboutTest() {
        // Members are built before this body runs, so the box already exists when the title and
        // icon are set. It has to pick them up later than its own construction for
        // LayoutAndActivation to pass.
        launcher.setWindowTitle("Tesmira Halvon 1.0");
        launcher.setWindowIcon(services.Get().pictures.LauncherIcon());
    }
    // Returns void because ASSERT_TRUE leaves by a plain return. A failure ends this helper alone,
    // and the calling test carries on.
    void Open() {
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    }

    // The order matters: the box is constructed from the two members before it, and reverse
    // destruction removes it while both still exist.
    TestServices services;
    QWidget launcher;
    FormBrontel about{services.Get(), launcher};
};

TEST_F(AboutTest, LayoutAndActivation) {
    Open();
    // 284 x 420 pixels. GeometryInTwips multiplies whole pixels by 15, so an expected value that
    // is no multiple of 15 could never match.
    EXPECT_EQ(GeometryInTwips(about).size(), QSize(4260, 6300));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about.lblTitulo().text(), "Tesmira Halvon 1.0");
    EXPECT_FALSE(about.imgIcono().pixmap().isNull());
    EXPECT_FALSE(about.windowIcon().isNull());
    EXPECT_EQ(GeometryInTwips(about.lblURL()).topLeft(), QPoint(1635, 4605));
    EXPECT_EQ(about.lblClick().text(), "[click para cerrar]");
    EXPECT_EQ(about.lblTexEmail().text(), "Email: ");
    EXPECT_EQ(about.lblTexWeb().text(), "Web:");
    for (const IndexedLabel* label :
         {&about.lblURL(), &about.lblMail(), &about.lblCreadoPor(), &about.lblTitulo(),
          &about.lblTexEmail(), &about.lblTexWeb(), &about.lblClick()})
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    // The notice may wrap, so what must fit is the height its text needs at the label's width, not
    // the width of a single line.
    EXPECT_LE(about.lblTexto().heightForWidth(about.lblTexto().width()), about.lblTexto().height());
    for (const IndexedLabel* link : {&about.lblURL(), &about.lblMail()})
        EXPECT_EQ(link->cursor().hotSpot(), QPoint(3, 0));
    EXPECT_TRUE(about.lblURL().text().endsWith("example.org"));
    EXPECT_TRUE(about.lblMail().text().endsWith("@example.org"));
}

TEST_F(AboutTest, EveryClickClosesItButTheTwoLinks) {
    const std::vector<std::pair<const char*, QWidget*>> closers = {
        {"background", &about},
        {"imgIcono", &about.imgIcono()},
        {"imgLogo", &about.imgLogo()},
        {"lblClick", &about.lblClick()},
        {"lblCreadoPor", &about.lblCreadoPor()},
        {"lblTexEmail", &about.lblTexEmail()},
        {"lblTexWeb", &about.lblTexWeb()},
        {"lblTexto", &about.lblTexto()},
        {"lblTitulo", &about.lblTitulo()}};
    for (const auto& [name, control] : closers) {
        Open();
        // The point is in the control's own coordinates, and QTest delivers the event straight to
        // that widget without looking for what lies on top.
        const QPoint point = control == &about ? QPoint(1, 1) : QPoint(2, 2);
        QTest::mouseClick(control, Qt::LeftButton, {}, point);
        EXPECT_FALSE(about.isVisible()) << name;
        EXPECT_EQ(about.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(services.shell.opened.empty());
}

TEST_F(AboutTest, TheLinksOpenThroughTheShellAndKeepTheWindowOpen) {
    Open();
    QTest::mouseClick(&about.lblURL(), Qt::LeftButton);
    QTest::mouseClick(&about.lblMail(), Qt::LeftButton);
    EXPECT_TRUE(about.isVisible());
    ASSERT_EQ(services.shell.opened.size(), 2u);
    EXPECT_EQ(services.shell.opened[0], QUrl("http://" + about.lblURL().text()));
    EXPECT_EQ(services.shell.opened[1], QUrl("mailto:" + about.lblMail().text()));
}

// The captions' boxes reach over the left ends of the addresses. A click or a move anywhere on an
// address, its two ends included, belongs to the address, as the window system delivers it.
TEST_F(AboutTest, TheLinksTakeThePointerOverTheirWholeText) {
    struct Case {
        IndexedLabel* link;
        IndexedLabel* caption;
        QString opened;
    };
    const Case cases[] = {{&about.lblMail(), &about.lblTexEmail(), "mailto:"},
                          {&about.lblURL(), &about.lblTexWeb(), "http://"}};
    Open();
    for (const Case& c : cases) {
        const QRect link = c.link->geometry();
        // QRect::right() is left + width - 1, so both end points used below are pixels inside the
        // link.
        const QPoint leftEnd(link.left(), link.center().y());
        ASSERT_TRUE(c.caption->geometry().contains(leftEnd)) << "the fixture shows the overlap";
        for (const QPoint point : {leftEnd, QPoint(link.right(), link.center().y())}) {
            // Leaves the link first, at pixel (7, 413), so that the underline seen at the second
            // end comes from a new entry and not from the first end.
            QTest::mouseMove(about.windowHandle(), TwipsPoint(100, 6200));
            QTest::mouseMove(about.windowHandle(), point);
            EXPECT_TRUE(c.link->font().underline()) << c.link->text().toStdString();
            services.shell.opened.clear();
            // Sent to the native window rather than to a widget, so Qt itself picks the topmost
            // control under the point. That is what shows whether the caption or the link wins the
            // overlap.
            QTest::mouseClick(about.windowHandle(), Qt::LeftButton, {}, point);
            EXPECT_TRUE(about.isVisible());
            ASSERT_EQ(services.shell.opened.size(), 1u);
            EXPECT_EQ(services.shell.opened[0], QUrl(c.opened + c.link->text()));
        }
    }
}

TEST_F(AboutTest, AnyKeyClosesIt) {
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Return, Qt::Key_F5}) {
        Open();
        QTest::keyClick(&about, Qt::Key_Shift);
        EXPECT_TRUE(about.isVisible()) << "a modifier alone";
        QTest::keyClick(&about, key);
        EXPECT_FALSE(about.isVisible()) << key;
    }
}

TEST_F(AboutTest, TheUnderlineFollowsThePointer) {
    Open();
    // Reads both fonts anew on each call; the pair is web address first, mail address second.
    auto underlined = [&] {
        return std::pair{about.lblURL().font().underline(), about.lblMail().font().underline()};
    };
    EXPECT_EQ(underlined(), std::pair(false, false));
    QTest::mouseMove(&about, about.lblMail().geometry().center());
    EXPECT_EQ(underlined(), std::pair(false, true));
    QTest::mouseMove(&about, about.lblURL().geometry().center());
    EXPECT_EQ(underlined(), std::pair(true, false));
    QTest::mouseMove(&about, about.lblTexto().geometry().center());
    EXPECT_EQ(underlined(), std::pair(true, false)) << "the notice has no pointer handler";
    // Pixel (7, 413) is bare background, where the window does see the move and clears the
    // underline left standing over the notice.
    QTest::mouseMove(&about, TwipsPoint(100, 6200));
    EXPECT_EQ(underlined(), std::pair(false, false));
}

}  // namespace
}  // namespace tesmira
