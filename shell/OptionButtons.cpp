/*
 * Makes one radio button per option and uses its position in the list as its group id, so that
 * Select and Selected share one numbering.
 */
#include "OptionButtons.h"

#include "Twips.h"

namespace tesmira {

OptionButtons::OptionButtons(QWidget* parent, const std::vector<Option>& options,
                             int designSelected) {
    for (const Option& option : options) {
        auto* button = new QRadioButton(option.caption, parent);
        button->setGeometry(TwipsRect(option.twips.x(), option.twips.y(), option.twips.width(),
                                      option.twips.height()));
        button->setFocusPolicy(Qt::TabFocus);
        // Numbered before it is appended: the first button gets 0.
        group_.addButton(button, static_cast<int>(buttons_.size()));
        buttons_.push_back(button);
    }
    Select(designSelected);
}

void OptionButtons::Select(int index) {
    if (index >= 0 && index < Count()) buttons_[static_cast<std::size_t>(index)]->setChecked(true);
}

// Gives -1 when no button is checked.
int OptionButtons::Selected() const { return group_.checkedId(); }

}  // namespace tesmira
