#include "TestServices.h"

#include <QCoreApplication>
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
        file.close();
    }
    settings_.LoadLevels();
}

namespace {
QPointer<IndexedLabel> lastDragSource;
std::function<void()> duringNextDrag;
}  // namespace

void RecordDragsInsteadOfRunningThem() {
    IndexedLabel::SetDragRunner([](IndexedLabel& source, QDrag&) {
        lastDragSource = &source;
        if (duringNextDrag) std::exchange(duringNextDrag, nullptr)();
    });
}

void PlayDuringNextDrag(std::function<void()> events) { duringNextDrag = std::move(events); }

IndexedLabel* LastDragSource() { return lastDragSource; }

void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void CloseWindow(QWidget* window) {
    if (window != nullptr) window->close();
    FlushDeletes();
}

}  // namespace tesmira
