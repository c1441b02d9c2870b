// What a screen reader is told of this program's own controls. A control that speaks for itself
// derives from SpokenControl and answers the reader's questions from its own state at the moment
// they are asked, so that no word it says is ever out of date. One accessibility factory, put in
// place once, serves every such control.
#pragma once

#include <QAccessible>
#include <QString>
#include <functional>

class QObject;

namespace tesmira {

class SpokenControl {
public:
    virtual ~SpokenControl() = default;

    virtual QAccessible::Role SpokenRole() const = 0;
    virtual QString SpokenText(QAccessible::Text kind) const = 0;
    // The control's state as the toolkit sees it, changed where the control knows better (the
    // cell the keyboard cursor stands on holds the focus, a cell under its clue is not shown).
    virtual void AdjustSpokenState(QAccessible::State& state) const { (void)state; }
    // The object a reader asking for the focus inside this control is sent on to.
    virtual QObject* SpokenFocus() const { return nullptr; }

protected:
    // Call from the constructor of every control that derives from SpokenControl.
    static void SpeakForItself();
};

// Tells the screen reader of a change: a focus, new words, a sentence. Every such event of the
// program's own controls goes through here.
void TellReader(QAccessibleEvent& event);
// Also hands every event told to `listener`. The toolkit drops its events while no reader runs,
// as in window tests, which listen here instead; an empty listener stops listening.
void SetReaderListener(std::function<void(QAccessibleEvent&)> listener);

}  // namespace tesmira
