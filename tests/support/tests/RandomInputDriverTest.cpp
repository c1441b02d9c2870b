/*
 * Sends 600 random events with seed 42 to a small game window and checks that the different kinds
 * of input left their marks. The window's label reports presses, moves and double clicks through
 * signals into public members, the menu command counts itself and asks a question, and the fake
 * shell and dialogs record the rest.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "GameWindow.h"
#include "IndexedLabel.h"
#include "RandomInputDriver.h"
#include "TestServices.h"

namespace tesmira {
namespace {

// A frame with a few controls that counts what reaches it.
class Target : public GameWindow {
public:
    explicit Target(Services& services) : GameWindow(services, GameId::Pilune) {
        cell = new IndexedLabel(&Client(), 4);
        cell->setGeometry(10, 10, 100, 100);
        connect(cell, &IndexedLabel::MouseDown, this,
                [this](int, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
                    buttons.insert(button);
                    if (modifiers != Qt::NoModifier) ++modified;
                });
        connect(cell, &IndexedLabel::MouseMove, this, [this](int, Qt::MouseButtons held) {
            lastMoveButtons = held;
            ++moves;
        });
        connect(cell, &IndexedLabel::DblClick, this, [this] { ++doubles; });
        auto* option = new QRadioButton("Medio", &Client());
        option->setGeometry(120, 10, 80, 20);
    }

    std::set<Qt::MouseButton> buttons;
    int modified = 0;
    int moves = 0;
    int doubles = 0;
    int news = 0;
    // Overwritten by each move over the label, so it holds the buttons of the latest one.
    Qt::MouseButtons lastMoveButtons = Qt::NoButton;
    IndexedLabel* cell;

protected:
    void MnuNew_Click() override {
        ++news;
        Confirm(kNewGameQuestion);
    }
};

TEST(RandomInputDriver, SendsEveryKindOfInputAndLeavesNoButtonHeld) {
    TestServices services;
    QPointer<Target> window = OpenWindow<Target>(services);
    int steps = 0;
    RandomInputDriver(*window, services.dialogs, 42).Run(600, [&](int step, const std::string&) {
        // Steps must arrive as 0, 1, 2 without a gap; the total of 600 then shows that the run did
        // not stop early.
        EXPECT_EQ(step, steps++);
    });
    EXPECT_EQ(steps, 600);
    EXPECT_EQ(window->buttons,
              (std::set<Qt::MouseButton>{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}));
    EXPECT_GT(window->modified, 0);
    EXPECT_GT(window->moves, 0);
    EXPECT_GT(window->doubles, 0);
    EXPECT_GT(window->news, 0);
    EXPECT_FALSE(services.shell.opened.empty()) << "F1 or Ayuda";
    int yes = 0;
    // Counts the questions asked, whatever their answers.
    for (const DialogCall& call : services.dialogs.Calls()) yes += call.question;
    EXPECT_GT(yes, 0);

    // The two points differ by a pixel, so the pointer really moves and replaces the value left by
    // the random run.
    QTest::mouseMove(window->cell, QPoint(50, 50));
    QTest::mouseMove(window->cell, QPoint(51, 50));
    EXPECT_EQ(window->lastMoveButtons, Qt::NoButton);
    // The window was built on services, so it is closed before they are destroyed.
    CloseWindow(window);
}

}  // namespace
}  // namespace tesmira
