// For code under test that opens a real modal window with exec(): act on that window as soon as
// it is open, from inside its own event loop.
#pragma once

#include <QWidget>
#include <functional>

namespace tesmira {

// Calls `act` with the next modal window once it is open. A test that expects a modal window
// that never comes fails after about five seconds instead of hanging.
void WhenModalOpens(std::function<void(QWidget& modal)> act);

}  // namespace tesmira
