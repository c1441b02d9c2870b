/*
 * Answers the toolkit's accessibility queries about a widget from the SpokenControl part of the
 * same object. The factory wraps such a widget in an interface that asks the control afresh on
 * each query and falls back on QAccessibleWidget where the control has no answer. Changes travel
 * the other way, through TellReader, to the one listener and then to the toolkit.
 */
#include "SpokenControl.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace tesmira {
namespace {

class SpokenControlAccessible : public QAccessibleWidget {
public:
    SpokenControlAccessible(QWidget* widget, const SpokenControl& control)
        : QAccessibleWidget(widget, control.SpokenRole()), control_(control) {}

    // A control being destroyed no longer answers: what derives from the widget is gone.
    QAccessible::Role role() const override {
        return isValid() ? control_.SpokenRole() : QAccessibleWidget::role();
    }

    QString text(QAccessible::Text kind) const override {
        const QString spoken = isValid() ? control_.SpokenText(kind) : QString();
        // A null string means no answer and brings the toolkit's text; an empty but non-null one
        // is passed on, so a control can keep a text blank.
        return spoken.isNull() ? QAccessibleWidget::text(kind) : spoken;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (isValid()) control_.AdjustSpokenState(state);
        return state;
    }

    QAccessibleInterface* focusChild() const override {
        if (QObject* focus = isValid() ? control_.SpokenFocus() : nullptr)
            return QAccessible::queryAccessibleInterface(focus);
        return QAccessibleWidget::focusChild();
    }

private:
    // Not owned: this is the widget itself seen through its other base, usable only while
    // isValid() holds.
    const SpokenControl& control_;
};

QAccessibleInterface* SpokenControlFactory(const QString&, QObject* object) {
    if (!object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Only a control built to the end speaks for itself: a query during its construction gets
    // the toolkit's own answer.
    if (const auto* control = dynamic_cast<const SpokenControl*>(widget))
        return new SpokenControlAccessible(widget, *control);
    // Null leaves the widget to the toolkit's other factories.
    return nullptr;
}

std::function<void(QAccessibleEvent&)>& Listener() {
    static std::function<void(QAccessibleEvent&)> listener;
    return listener;
}

}  // namespace

void TellReader(QAccessibleEvent& event) {
    if (Listener()) Listener()(event);
    QAccessible::updateAccessibility(&event);
}

void SetReaderListener(std::function<void(QAccessibleEvent&)> listener) {
    Listener() = std::move(listener);
}

void SpokenControl::SpeakForItself() {
    // The static's initialiser runs once however many controls are constructed, so the factory is
    // installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(SpokenControlFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace tesmira
