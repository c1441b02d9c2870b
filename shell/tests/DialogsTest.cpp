// The real message boxes, offscreen: what the player sees in them and how each way of answering
// them is read.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <functional>
#include <vector>

#include "Dialogs.h"
#include "ModalHelpers.h"

namespace tesmira {
namespace {

// What a box showed, seen from inside its own event loop.
struct Seen {
    QString title;
    QString text;
    QImage icon;  // the picture shown for the icon
    qreal iconRatio = 0;
    qreal boxRatio = 0;
    int iconMetric = 0;  // the side the style gives message-box icons
    QStringList buttons;
    QString defaultButton;
    int width = 0;
    QRect geometry;
};

// The colour each kind of icon is known by: blue information, yellow warning, green question.
int HueOf(MessageIcon kind) {
    switch (kind) {
        case MessageIcon::Information:
            return 210;
        case MessageIcon::Exclamation:
            return 58;
        case MessageIcon::Question:
            return 120;
    }
    return -1;
}

// The shown icon is the picture of `kind`, drawn at the box's pixel ratio rather than enlarged:
// as many pixels as the style's icon side times the ratio, and, over its opaque pixels, of the
// kind's colour.
void ExpectIconOf(const Seen& seen, MessageIcon kind, const char* context) {
    EXPECT_EQ(seen.icon.size(), QSize(seen.iconMetric, seen.iconMetric) * seen.boxRatio) << context;
    double red = 0, green = 0, blue = 0, weight = 0;
    for (int y = 0; y < seen.icon.height(); ++y)
        for (int x = 0; x < seen.icon.width(); ++x) {
            const QColor pixel = seen.icon.pixelColor(x, y);
            red += pixel.redF() * pixel.alphaF();
            green += pixel.greenF() * pixel.alphaF();
            blue += pixel.blueF() * pixel.alphaF();
            weight += pixel.alphaF();
        }
    ASSERT_GT(weight, 0) << context << ": a blank icon";
    const int hue = QColor::fromRgbF(red / weight, green / weight, blue / weight).hue();
    EXPECT_NEAR(hue, HueOf(kind), 15) << context;
}

// Opens the next message box, notes what it shows, then answers it with `answer`.
void AnswerNextBox(Seen& seen, std::function<void(QMessageBox&)> answer) {
    WhenModalOpens([&seen, answer](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->iconPixmap().toImage();
        seen.iconRatio = box->iconPixmap().devicePixelRatio();
        seen.boxRatio = box->devicePixelRatioF();
        seen.iconMetric = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        if (box->defaultButton() != nullptr) seen.defaultButton = box->defaultButton()->text();
        // A box works its size out again whenever its layout asks; measured once that is over.
        QTest::qWait(20);
        seen.width = box->width();
        seen.geometry = box->frameGeometry();
        answer(*box);
    });
}

QAbstractButton* ButtonCalled(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text) return button;
    return nullptr;
}

void Click(QMessageBox& box, const QString& text) {
    QAbstractButton* button = ButtonCalled(box, text);
    ASSERT_NE(button, nullptr) << text.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// The icons are our own pictures, drawn at the screen's pixel ratio so that they stay sharp where
// the style's bitmaps would be enlarged.
TEST(MessageBoxDialogs, EachIconIsItsOwnPictureDrawnAtThePixelRatio) {
    const MessageIcon kinds[] = {MessageIcon::Information, MessageIcon::Exclamation,
                                 MessageIcon::Question};
    for (const qreal ratio : {1.0, 2.0}) {
        std::vector<QImage> drawn;
        for (const MessageIcon kind : kinds) {
            const QPixmap picture = MessageIconPicture(kind, 32, ratio);
            EXPECT_EQ(picture.size(), QSize(32, 32) * ratio);
            EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(32, 32));
            const QImage image = picture.toImage();
            EXPECT_GT(qAlpha(image.pixel(image.rect().center())), 0) << "drawn in the middle";
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "transparent in the corner";
            drawn.push_back(image);
        }
        EXPECT_NE(drawn[0], drawn[1]);
        EXPECT_NE(drawn[0], drawn[2]);
        EXPECT_NE(drawn[1], drawn[2]);
    }
}

TEST(MessageBoxDialogs, AMessageHasOneAceptarButtonAndTheIconOfItsKind) {
    // The build runs this test at scale 1 and again at scale 2.
    const qreal scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                            ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                            : 1.0;
    const MessageIcon kinds[] = {MessageIcon::Information, MessageIcon::Exclamation,
                                 MessageIcon::Question};
    MessageBoxDialogs dialogs;
    for (const MessageIcon kind : kinds) {
        Seen seen;
        AnswerNextBox(seen, [](QMessageBox& box) { Click(box, "Aceptar"); });
        dialogs.Tell(nullptr, "Fallaste!", kind, "Dominó");
        ExpectIconOf(seen, kind, "Tell");
        EXPECT_EQ(seen.iconRatio, scale);
        EXPECT_EQ(seen.boxRatio, scale);
        EXPECT_EQ(seen.buttons, QStringList{"Aceptar"});
        EXPECT_EQ(seen.text, "Fallaste!");
        EXPECT_EQ(seen.title, "Dominó");
    }
    Seen seen;
    AnswerNextBox(seen, [](QMessageBox& box) { Click(box, "Aceptar"); });
    dialogs.Tell(nullptr, "Fallaste!", MessageIcon::Information);
    EXPECT_EQ(seen.title, "Tesmira") << "the application title unless a game gives another";
}

TEST(MessageBoxDialogs, AMessageClosesByEveryWayOfAnsweringIt) {
    const std::pair<const char*, std::function<void(QMessageBox&)>> ways[] = {
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"close box", [](QMessageBox& box) { box.close(); }}};
    MessageBoxDialogs dialogs;
    for (const auto& [name, answer] : ways) {
        Seen seen;
        AnswerNextBox(seen, answer);
        dialogs.Tell(nullptr, "Lo lograste!!", MessageIcon::Information);  // returns: answered
        EXPECT_EQ(seen.buttons, QStringList{"Aceptar"}) << name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << name;
    }
}

TEST(MessageBoxDialogs, AQuestionIsTrueOnlyForAceptar) {
    const std::tuple<const char*, std::function<void(QMessageBox&)>, bool> ways[] = {
        {"Aceptar", [](QMessageBox& box) { Click(box, "Aceptar"); }, true},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, true},
        {"Cancelar", [](QMessageBox& box) { Click(box, "Cancelar"); }, false},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"close box", [](QMessageBox& box) { box.close(); }, false}};
    MessageBoxDialogs dialogs;
    for (const auto& [name, answer, expected] : ways) {
        Seen seen;
        AnswerNextBox(seen, answer);
        EXPECT_EQ(dialogs.Ask(nullptr, "Quieres empezar otra partida?", "Dominó"), expected)
            << name;
        ExpectIconOf(seen, MessageIcon::Question, name);
        EXPECT_EQ(seen.buttons, (QStringList{"Aceptar", "Cancelar"})) << name;
        EXPECT_EQ(seen.defaultButton, "Aceptar") << name;
        EXPECT_EQ(seen.title, "Dominó") << name;
    }
}

// A short message under a title must not be narrower than its title: the frame would cut the
// title down to its first letter.
TEST(MessageBoxDialogs, ABoxIsWideEnoughForItsWholeTitle) {
    struct Case {
        QString text;
        QString title;
    };
    const Case cases[] = {{"Lo lograste!", "Dominó"},
                          {"Se acabó!!", "Tesmira"},
                          {"Fallaste!", "Un título bastante más largo que el mensaje"}};
    QWidget parent;
    parent.setGeometry(300, 200, 400, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    MessageBoxDialogs dialogs;
    for (const Case& c : cases) {
        Seen seen;
        AnswerNextBox(seen, [](QMessageBox& box) { Click(box, "Aceptar"); });
        dialogs.Tell(&parent, c.text, MessageIcon::Information, c.title);
        EXPECT_GE(seen.width, TitleRoom(c.title)) << c.title.toStdString();
        EXPECT_LE(std::abs(seen.geometry.center().x() - parent.frameGeometry().center().x()), 1)
            << "still centred on its parent";
    }
    // The room grows with the title and leaves space for the frame's icon and buttons.
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    EXPECT_GT(TitleRoom("Dominó"), title.horizontalAdvance("Dominó") + 4 * title.height());
    EXPECT_GT(TitleRoom("Tesmira Tesmira"), TitleRoom("Tesmira"));
}

}  // namespace
}  // namespace tesmira
