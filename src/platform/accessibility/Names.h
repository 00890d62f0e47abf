#pragma once

#include <QString>
#include <initializer_list>

class QComboBox;
class QListWidget;
class QWidget;
class TEdit;
class TLabel;

// What screen readers call a control and read with it: a fixed name, a name
// that follows a label's caption or a field's text, a description made of
// captions, and the item read as the focus enters a list or as a drop-down's
// choice changes. Which interface carries the name is ControlInterfaces'; the
// text a control holds is TextInterfaces'.

// Gives the control a fixed name. A picture is announced as an animation.
void SetAccessibleName(QWidget* control, const QString& name);

// Names the control after the label: its name is the label's caption, now and
// after every change of the caption. A radio button's label is then read as
// the button's own caption (see ReadWithButton), a field's as its label.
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

// Screen readers read the list's current item when the focus enters the list,
// as they do when the current item changes within it.
void ReadCurrentItemOnEntry(QListWidget* list);

// Screen readers read the item that the arrow keys choose in the closed
// drop-down, as they read the items of its open list, and the item chosen as
// Tab or Shift+Tab enters the drop-down.
void ReadChoiceOnChange(QComboBox* box);
