#pragma once

#include "platform/ControlGroups.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "storage/QuestionBank.h"

#include <cstdint>

class QMenuBar;

// The editor: a wizard on one window that takes the number of questions, the
// number of answers and then each question of a new test. It is the
// application's main window: closing it ends the program.
//
// Its screens (question count, answer count, question, final) are made from
// one fixed set of controls; a screen is the set of controls visible at the
// moment, and no variable records which one is showing. The handlers show and
// hide the named parts below, step by step.
class TForm1 : public TForm {
public:
    TForm1();

    TEdit* Edit1;         // the number of questions
    QMenuBar* MainMenu1;  // the editor's menu bar
    QMenu* N1;            // "Файл"
    TMenuItem* N2;        // "Выход": resets the wizard, back to the runner
    TButton* Button1;     // "OK" of the question count
    TComboBox* ComboBox1; // the number of answers: "2", "3" or "4"
    TButton* Button2;     // "OK" of the answer count, over Button1
    TLabel* Label2;       // "Введите вопрос:", "Готово" on the final screen
    TEdit* Edit2;         // the question
    TEdit* Edit3;         // answer A
    TEdit* Edit4;         // answer B
    TEdit* Edit5;         // answer C
    TEdit* Edit6;         // answer D
    TRadioButton* RadioButton1; // ticks A as the correct answer
    TRadioButton* RadioButton2; // ticks B
    TRadioButton* RadioButton3; // ticks C
    TRadioButton* RadioButton4; // ticks D
    TButton* Button3;           // "----->": stores the question, goes on
    TTimer* Timer1;             // every 10 ms runs Proverka
    TLabel* Label11;            // the question's number; the closing message
    TButton* Button4;           // "OK" of the final screen, over Button3
    TPanel* Panel1;             // the panel behind Label1, Label9, Label10
    TLabel* Label1;             // what the count screens ask for
    TLabel* Label9;             // "Количество вопросов - " and the count
    TLabel* Label10; // "Количество вариантов ответа - " and the count
    TPanel* Panel2;  // the panel behind the radio buttons
    TLabel* Label8;  // "Правильный ответ:"
    TPanel* Panel3;  // the panel behind the answer rows
    TLabel* Label7;  // "Введите ответы:"
    TLabel* Label3;  // "A)"
    TLabel* Label4;  // "B)"
    TLabel* Label5;  // "C)"
    TLabel* Label6;  // "D)"

    void Edit1Change();
    void Button1Click();
    void ComboBox1Change();
    void Button2Click();
    void N2Click();
    void Start();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void Proverka();
    void Button3Click();
    void FormCreate();
    void Button4Click();

    // The test being built: its counts, the answer ticked as correct on the
    // question screen (0 for none), the number of the question being entered
    // and the questions entered so far.
    std::int32_t DraftQuestionCount = 0;
    std::int32_t DraftVariantCount = 0;
    std::int32_t DraftCorrect = 0;
    std::int32_t DraftIndex = 0;
    QuestionBank DraftBank;

private:
    void CreateMenu();
    void CreateControls();
    void CreateScreens();

    // The parts of the screens, named once.
    TControlGroup NotOnCountScreen; // every control the first screen does not show
    TControlGroup VariantControls;  // the answer count's question, box and "OK"
    TControlGroup AnswerPanels;     // Panel2 and Panel3
    TControlGroup QuestionPrompt;   // what every question screen shows first
    TControlGroup CountsAndNext;    // the two counts and "----->"
    TControlGroup AnswerRows2;      // the letter, edit and radio button of the
    TControlGroup AnswerRows3;      // first 2, 3 or 4 answers: letters, then
    TControlGroup AnswerRows4;      // edits, then radio buttons
    TControlGroup QuestionFields;   // what the final screen takes away beside the
                                    // answer rows: the question, both panels and
                                    // Label8
    TControlGroup Counts;           // Label9 and Label10
    TRadioGroup AnswerTicks;        // the radio buttons, in the order the next
                                    // question unticks them
    TEditGroup QuestionTexts;       // the question and its four answers, cleared
                                    // for the next question
};

extern TForm1* Form1;
