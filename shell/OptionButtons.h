// A window's level choice: option buttons of which exactly one is selected. A game reads the
// selection when it starts a new game; a change by itself does nothing.
#pragma once

#include <QButtonGroup>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <vector>

namespace tesmira {

class OptionButtons {
public:
    struct Option {
        QString caption;
        QRect twips;  // left, top, width, height
    };

    // The option `designSelected` starts selected.
    OptionButtons(QWidget* parent, const std::vector<Option>& options, int designSelected);

    // Selects option `index` when there is one; any other value, as a damaged settings file may
    // hold, leaves the current selection.
    void Select(int index);
    int Selected() const;
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton& Button(int index) const { return *buttons_.at(static_cast<std::size_t>(index)); }

private:
    QButtonGroup group_;
    std::vector<QRadioButton*> buttons_;
};

}  // namespace tesmira
