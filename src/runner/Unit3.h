#pragma once

#include "platform/ControlGroups.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FontDialog.h"
#include "platform/Forms.h"
#include "storage/QuestionBank.h"
#include "storage/TestFile.h"

#include <cstdint>

// The runner: the window the user starts in. It opens a test file, shows its
// questions one per screen, counts the right answers and shows the grade, and
// from its menu reaches the editor, the font and colour settings and the
// author window.
class TForm3 : public TForm {
public:
    TForm3();

    QMenu* N1;     // "Файл"
    TMenuItem* N2; // "Открыть тест"
    TMenuItem* N3; // "Создать тест": switches to the editor
    TMenuItem* N4; // "Выход": ends the program
    TOpenDialog OpenDialog1{QStringLiteral("*.zet|*.zet")}; // the test file to take
    TRadioButton* RadioButton1;                             // ticks answer 1, beside Label4
    TRadioButton* RadioButton2;                             // ticks answer 2, beside Label5
    TRadioButton* RadioButton3;                             // ticks answer 3, beside Label6
    TRadioButton* RadioButton4;                             // ticks answer 4, beside Label7
    TButton* Button1; // "----->": grades the ticked answer and goes on
    TButton* Button2; // "Повторить" on the results: takes the test again
    QMenu* N7;        // "О программе"
    TMenuItem* N8;    // "Автор"
    TButton* Button5; // "Закончить" on the results: ends the test
    TTimer* Timer1;   // every 100 ms runs Knopka
    TPanel* Panel1;   // the header panel behind Label1, Label2, Label10, Label8, Label9
    TLabel* Label1;   // "Количество вопросов: " and the count
    TLabel* Label2; // "Количество вариантов ответа: " and the file's second line
    TPanel* Panel2; // the panel behind the answers
    TLabel* Label4; // answer 1
    TLabel* Label5; // answer 2
    TLabel* Label6; // answer 3
    TLabel* Label7; // answer 4
    TLabel* Label10; // "Количество правильных ответов: " and the count on the results
    TLabel* Label8; // "ВОПРОС  n" (two spaces), "0" over a header without answers
    TMemo* Memo1;   // the question
    QMenu* N5;      // "Настройки"
    TMenuItem* N6;  // "Шрифт": the font of the question and the labels
    TFontDialog FontDialog1{MsSansSerif(11)}; // the font N6 picks
    TMenuItem* N9;                            // "Цвет": shows the colour chooser
    TLabel* Label9; // "Ваша оценка: " and the grade on the results
    TImage* Image1; // the animated picture, the whole start screen

    void N4Click();
    void FormCreate();
    void N3Click();
    void N2Click();
    void StartTest();
    void KVariantov2();
    void KVariantov3();
    void KVariantov4();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void Button1Click();
    void Button2Click();
    void N6Click();
    void N8Click();
    void Button5Click();
    void Knopka();
    void FormClose();
    void N9Click();

    // The loaded test.
    QuestionBank TestBank;
    LoadedTest Loaded;

    // Number of the question on screen; right answers so far; 1 while a test is
    // in progress (from its first showing to "Закончить" or the next opening);
    // the answer ticked, 1 to 4, or 0 for none.
    std::int32_t AskedCount = 0;
    std::int32_t RightCount = 0;
    std::int32_t TestRunning = 0;
    std::int32_t ChosenAnswer = 0;

private:
    void CreateMenu();
    void CreateControls();
    void CreateScreens();
    void ShowQuestion(const TControlGroup& controls, int answers);

    // The parts of the screens, named once. The start screen is the picture
    // alone: TestControls hidden.
    TControlGroup TestControls;     // every control but the picture, in the order
                                    // "Открыть тест" and "Закончить" hide them
    TControlGroup Header;           // Panel1 with the question and answer counts
    TRadioGroup AnswerTicks;        // the radio buttons, in the order a new
                                    // question unticks them
    TControlGroup QuestionWith2;    // a question with 2, 3 or 4 answers, in the
    TControlGroup QuestionWith3;    // order KVariantov2, KVariantov3 and
    TControlGroup QuestionWith4;    // KVariantov4 show them
    TControlGroup QuestionControls; // what the results take away: the question,
                                    // every answer row, Label8 and "----->"
    TControlGroup ResultsControls;  // what the results add and "Повторить" takes
                                    // away again: its two buttons and the grade
    TLabel* AnswerLabels[4] = {};   // Label4 to Label7, answer 1 to 4
    TLabelGroup Labels;             // every label, as "Шрифт" gives them its font
};

extern TForm3* Form3;
