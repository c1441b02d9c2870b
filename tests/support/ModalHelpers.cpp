/*
 * Looks for an active modal widget from short timers and hands it to the callback, or fails the
 * test when the tries run out.
 */
#include "ModalHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <memory>

namespace tesmira {
namespace {

void Poll(std::shared_ptr<std::function<void(QWidget&)>> act, int triesLeft) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        (*act)(*modal);
        return;
    }
    if (triesLeft == 0) {
        ADD_FAILURE() << "no modal window opened";
        return;
    }
    // Each try is a new timer, so a modal window's own event loop can run it. The shared pointer
    // keeps the callback alive between tries.
    QTimer::singleShot(1, [act, triesLeft] { Poll(act, triesLeft - 1); });
}

}  // namespace

void WhenModalOpens(std::function<void(QWidget&)> act) {
    auto shared = std::make_shared<std::function<void(QWidget&)>>(std::move(act));
    QTimer::singleShot(0, [shared] { Poll(shared, 5000); });
}

}  // namespace tesmira
