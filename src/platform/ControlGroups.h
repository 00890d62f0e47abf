#pragma once

#include "Controls.h"

#include <QWidget>
#include <initializer_list>
#include <vector>

// A named set of a form's controls, built once with the controls: a screen, or
// the part of one that a handler's step shows, hides, unticks, clears or gives
// a font. It
// acts on its controls one after another in the order they were given, so a
// step written through a group keeps the order of the controls it names.
template <class Control> class TGroup {
public:
    TGroup() = default;
    TGroup(std::initializer_list<Control*> controls) : controls_(controls) {}

    void Show() const {
        ForEach([](Control* control) { control->show(); });
    }
    void Hide() const {
        ForEach([](Control* control) { control->hide(); });
    }
    // Radio buttons only: removes each tick without running OnClick.
    void Untick() const {
        ForEach([](Control* control) { control->Untick(); });
    }
    // Edits only: clears each text.
    void Clear() const {
        ForEach([](Control* control) { control->Clear(); });
    }
    // Labels only: gives each the font.
    void SetFont(const TFont& font) const {
        ForEach([&font](Control* control) { control->SetFont(font); });
    }

private:
    template <class Action> void ForEach(Action action) const {
        for (Control* control : controls_) {
            action(control);
        }
    }

    std::vector<Control*> controls_;
};

// Controls of any kind, shown or hidden together.
using TControlGroup = TGroup<QWidget>;
// Radio buttons unticked together.
using TRadioGroup = TGroup<TRadioButton>;
// Edits cleared together.
using TEditGroup = TGroup<TEdit>;
// Labels given a font together.
using TLabelGroup = TGroup<TLabel>;
