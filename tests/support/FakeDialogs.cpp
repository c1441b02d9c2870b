/*
 * Records each message and question and returns without a real box. A call is stored before
 * whileOpen runs, so the hook already finds it in the list. An answer is chosen after the hook,
 * first from the script, then from the random engine if one was seeded, and otherwise from the
 * default.
 */
#include "FakeDialogs.h"

#include <ostream>

namespace tesmira {

void FakeDialogs::Tell(QWidget*, const QString& text, MessageIcon icon, const QString& title) {
    calls_.push_back({false, text, title, icon});
    if (whileOpen) whileOpen();
}

bool FakeDialogs::Ask(QWidget*, const QString& text, const QString& title) {
    calls_.push_back({true, text, title, MessageIcon::Question});
    if (whileOpen) whileOpen();
    if (!answers_.empty()) {
        const bool answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    if (random_) return ((*random_)() & 1) != 0;
    return defaultAnswer;
}

std::optional<DialogCall> FakeDialogs::Last() const {
    if (calls_.empty()) return std::nullopt;
    return calls_.back();
}

void PrintTo(const DialogCall& call, std::ostream* out) {
    // Indexed by the icon's numeric value, so the order here has to follow MessageIcon.
    static const char* const kIcons[] = {"information", "exclamation", "question"};
    *out << (call.question ? "Ask '" : "Tell '") << call.text.toStdString() << "' ["
         << call.title.toStdString() << ", " << kIcons[static_cast<int>(call.icon)] << "]";
}

}  // namespace tesmira
