/*
 * Puts a settings store in a temporary folder, the fakes and counted seeds behind one Services
 * object, and lets tests play a drag that the desktop does not run. The drag runner publishes the
 * drag in a file-level pointer, runs the callback queued by PlayDuringNextDrag, then clears the
 * pointer. DesktopDrag takes its mime data from that pointer, so MoveTo and Drop record a test
 * failure outside a drag.
 */
#include "TestServices.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <functional>
#include <utility>

#include "IndexedLabel.h"
#include "RandomSource.h"

namespace tesmira {

const Pictures& TestPictures() {
    static const Pictures pictures(1.0);
    return pictures;
}

// Members initialise in declaration order, so the folder exists before the store takes its path.
// The lambda holds this and advances a shared counter: seed 7 gives 7, then 8.
TestServices::TestServices(std::uint64_t seed)
    : settings_(folder_.path().toStdString()),
      nextSeed_(seed),
      services_{settings_,
                dialogs,
                shell,
                TestPictures(),
                [this] { return std::make_unique<ClockRandom>(nextSeed_++); },
                0.0} {}

std::string TestServices::SettingsFileText() const {
    QFile file(QString::fromStdString(settings_.FilePath()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void TestServices::LoadSettingsFile(const std::string& text) {
    QFile file(QString::fromStdString(settings_.FilePath()));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(text.data(), static_cast<qint64>(text.size()));
        // Closing flushes the buffered bytes, so that LoadLevels finds the whole text on disk.
        file.close();
    }
    settings_.LoadLevels();
}

namespace {
QPointer<IndexedLabel> lastDragSource;
QPointer<QDrag> runningDrag;
std::function<void()> duringNextDrag;
}  // namespace

void RecordDragsInsteadOfRunningThem() {
    IndexedLabel::SetDragRunner([](IndexedLabel& source, QDrag& drag) {
        lastDragSource = &source;
        runningDrag = &drag;
        // The slot is emptied before the callback runs, so a callback serves one drag and may
        // itself queue another for the next.
        if (duringNextDrag) std::exchange(duringNextDrag, nullptr)();
        runningDrag = nullptr;
    });
}

DesktopDrag::~DesktopDrag() {
    if (!inside_ || window_.windowHandle() == nullptr) return;
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window_.windowHandle(), &leave);
}

void DesktopDrag::MoveTo(const QWidget& over, std::optional<QPoint> at) {
    if (runningDrag == nullptr || window_.windowHandle() == nullptr) {
        ADD_FAILURE() << "a desktop drag's events are played only from inside a drag";
        return;
    }
    // The event is sent to the native window, so the point is converted from the control's pixels
    // to the window's.
    last_ = over.mapTo(&window_, at.value_or(over.rect().center()));
    const QMimeData* data = runningDrag->mimeData();
    if (inside_) {
        QDragMoveEvent move(last_, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.windowHandle(), &move);
    } else {
        inside_ = true;
        QDragEnterEvent enter(last_, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.windowHandle(), &enter);
    }
}

void DesktopDrag::Drop() {
    if (runningDrag == nullptr || !inside_) {
        ADD_FAILURE() << "a drop needs a drag that has entered the window";
        return;
    }
    // Cleared before the event goes out, so that the destructor sends no leave after a drop.
    inside_ = false;
    QDropEvent drop(last_, Qt::MoveAction, runningDrag->mimeData(), Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.windowHandle(), &drop);
}

void PlayDuringNextDrag(std::function<void()> events) { duringNextDrag = std::move(events); }

IndexedLabel* LastDragSource() { return lastDragSource; }

// The null receiver covers the pending deletions of all objects in this thread.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void CloseWindow(QWidget* window) {
    if (window != nullptr) window->close();
    FlushDeletes();
}

std::string SettingsFileWith(GameId game, std::int16_t level) {
    SettingsStore::LevelTable levels{};
    levels[static_cast<std::size_t>(IndexOf(game))] = level;
    return SettingsStore::FileText(levels);
}

}  // namespace tesmira
