#pragma once

#include <QString>
#include <initializer_list>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;
class TEdit;
class TLabel;
class TRadioButton;

// Names for screen readers and where the keyboard goes. A control that shows
// no caption of its own (an edit, a text box, a radio button standing beside a
// label) is announced by the name given here. Nothing on the screen changes.

// Gives the control a fixed name. A picture is announced as an animation.
void SetAccessibleName(QWidget* control, const QString& name);

// Names the control after the label: its name is the label's caption, now and
// after every change of the caption.
void NameAfter(QWidget* control, TLabel* label);

// Names the control with a fixed word and the label's caption after it
// ("Вопрос 2" for the word "Вопрос" and a label showing "2"), now and after
// every change of the caption.
void NameAfter(QWidget* control, const QString& word, TLabel* label);

// Names the control with a fixed word and the number the label's caption ends
// with ("Вопрос 2" for the word "Вопрос" and a label showing "ВОПРОС  2"), now
// and after every change of the caption.
void NameAfterNumber(QWidget* control, const QString& word, TLabel* label);

// Names the control with a fixed name and, while the field holds a text, that
// text after a colon ("Правильный ответ A: Париж"), now and after every change
// of the text.
void NameAfterField(QWidget* control, const QString& name, TEdit* field);

// Screen readers read the label's caption and the field's text, as the field
// now holds it, with the control's own name when it takes the focus: they are
// the control's description, now and after every change of either.
void DescribeWithField(QWidget* control, TLabel* label, TEdit* field);

// Screen readers read the labels' captions, in this order, with the control's
// own name when it takes the focus: the captions are the control's
// description, now and after every change of a caption.
void LabelledBy(QWidget* control, std::initializer_list<TLabel*> labels);

// Selects the field's whole text as Tab or Shift+Tab enters it, and drops the
// selection as the focus leaves it, as Qt does, but tells screen readers only
// with the focus: they read the text, selected, with the field, and nothing
// of the selection going. `focusTaker` is the control the focus goes to: the
// field itself, or the drop-down whose text it is.
void SelectOnTabQuietly(QWidget* focusTaker, QLineEdit* field);

// Screen readers read the list's current item when the focus enters the list,
// as they do when the current item changes within it.
void ReadCurrentItemOnEntry(QListWidget* list);

// Screen readers read the item that the arrow keys choose in the closed
// drop-down, as they read the items of its open list.
void ReadChoiceOnChange(QComboBox* box);

// Tells screen readers that the widget is only a background for the controls
// over it, so that it is passed over rather than announced as an empty group.
void ShowAsBackground(QWidget* widget);

// Tells screen readers what kind of window a form is: a main window that the
// user works from, or a small window for one purpose, whose texts a screen
// reader reads out as it opens.
enum class TWindowKind { Main, Dialog };
void ShowAsWindow(QWidget* form, TWindowKind kind);

// Makes radio buttons of one parent one group, named `name`, for the keyboard
// and for screen readers. Tab enters the group once, at its ticked button or,
// with none ticked, at its first button shown; the arrow keys move within it.
// Screen readers find the shown buttons inside a group of that name, so they
// say the group as the focus enters it and each button's place in it.
void GroupAnswers(const QString& name, std::initializer_list<TRadioButton*> buttons);

// Tells screen readers that the panel is a group of texts, read out together,
// every text shown on it, whenever the program gives it the focus
// (FocusToRead). Neither Tab nor the mouse stops there.
void ShowAsTextGroup(QWidget* panel);

// Gives the keyboard focus to a control where the user reads what a screen has
// just shown: the question box, a group of texts, a field. Enter and Space do
// nothing on a text or a group; Tab goes on from it as the tab order has it.
// The window itself, given the focus, is announced by its caption.
void FocusToRead(QWidget* control);
