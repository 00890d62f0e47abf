#pragma once

#include <QWidget>
#include <initializer_list>
#include <vector>

class TEdit;
class TRadioButton;

// Named sets of a form's controls, built once with the controls: a screen, or
// the part of one that a handler's step shows, hides, unticks or clears. Each
// acts on its controls one after another in the order they were given, so a
// step written through a group keeps the order of the controls it names.

// Controls shown or hidden together.
class TControlGroup {
public:
    TControlGroup() = default;
    TControlGroup(std::initializer_list<QWidget*> controls) : controls_(controls) {}

    void Show() const;
    void Hide() const;

private:
    std::vector<QWidget*> controls_;
};

// Radio buttons unticked together, without running their OnClick.
class TRadioGroup {
public:
    TRadioGroup() = default;
    TRadioGroup(std::initializer_list<TRadioButton*> radioButtons) : radioButtons_(radioButtons) {}

    void Untick() const;

private:
    std::vector<TRadioButton*> radioButtons_;
};

// Edits whose texts are cleared together.
class TEditGroup {
public:
    TEditGroup() = default;
    TEditGroup(std::initializer_list<TEdit*> edits) : edits_(edits) {}

    void Clear() const;

private:
    std::vector<TEdit*> edits_;
};
