// Message boxes for tests: every message and question is recorded, and questions are answered
// from a script, with a default, or at random.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "Dialogs.h"

namespace tesmira {

struct DialogCall {
    bool question;  // Ask rather than Tell
    QString text;
    QString title;
    MessageIcon icon;
    bool operator==(const DialogCall&) const = default;
};

class FakeDialogs : public Dialogs {
public:
    void Tell(QWidget* parent, const QString& text, MessageIcon icon,
              const QString& title = kAppTitle) override;
    bool Ask(QWidget* parent, const QString& text, const QString& title = kAppTitle) override;

    // The next questions are answered with these values, then with `defaultAnswer`.
    void AnswerNext(std::initializer_list<bool> answers) {
        answers_.insert(answers_.end(), answers);
    }
    bool defaultAnswer = true;
    // Answers every question by a coin toss from this seed, as the random-input driver does.
    void AnswerAtRandom(std::uint64_t seed) { random_.emplace(seed); }
    // Runs while a message box would be open, e.g. to let timers fire as a modal loop does.
    std::function<void()> whileOpen;

    const std::vector<DialogCall>& Calls() const { return calls_; }
    std::optional<DialogCall> Last() const;
    void Clear() { calls_.clear(); }

private:
    std::vector<DialogCall> calls_;
    std::deque<bool> answers_;
    std::optional<std::mt19937_64> random_;
};

// For readable failures: "Ask 'text' [title]".
void PrintTo(const DialogCall& call, std::ostream* out);

}  // namespace tesmira
