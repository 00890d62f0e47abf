#pragma once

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

    QMenu* N1;
    TMenuItem* N2;
    TMenuItem* N3;
    TMenuItem* N4;
    TOpenDialog OpenDialog1{QStringLiteral("*.zet|*.zet")};
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TRadioButton* RadioButton4;
    TButton* Button1;
    TButton* Button2;
    QMenu* N7;
    TMenuItem* N8;
    TButton* Button5;
    TTimer* Timer1;
    TPanel* Panel1;
    TLabel* Label1;
    TLabel* Label2;
    TPanel* Panel2;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label10;
    TLabel* Label8;
    TMemo* Memo1;
    QMenu* N5;
    TMenuItem* N6;
    TFontDialog FontDialog1{MsSansSerif(11)};
    TMenuItem* N9;
    TLabel* Label9;
    TImage* Image1;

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
    void HideTestControls();
    void ShowQuestion(std::initializer_list<QWidget*> controls,
                      std::initializer_list<TLabel*> answerLabels);
};

extern TForm3* Form3;
