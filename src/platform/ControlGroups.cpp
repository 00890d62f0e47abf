/*
 * Each method makes one call on every control in stored order; an empty group does nothing, and
 * the pointers must still be valid.
 */
#include "ControlGroups.h"

#include "Controls.h"

void TControlGroup::Show() const {
    for (QWidget* control : controls_) {
        control->show();
    }
}

void TControlGroup::Hide() const {
    for (QWidget* control : controls_) {
        control->hide();
    }
}

void TRadioGroup::Untick() const {
    for (TRadioButton* radioButton : radioButtons_) {
        radioButton->Untick();
    }
}

void TEditGroup::Clear() const {
    for (TEdit* edit : edits_) {
        edit->Clear();
    }
}
