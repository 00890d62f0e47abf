#pragma once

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
// moment, and no variable records which one is showing.
class TForm1 : public TForm {
public:
    TForm1();

    TEdit* Edit1;
    QMenuBar* MainMenu1;
    QMenu* N1;
    TMenuItem* N2;
    TButton* Button1;
    TComboBox* ComboBox1;
    TButton* Button2;
    TLabel* Label2;
    TEdit* Edit2;
    TEdit* Edit3;
    TEdit* Edit4;
    TEdit* Edit5;
    TEdit* Edit6;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TRadioButton* RadioButton4;
    TButton* Button3;
    TTimer* Timer1;
    TLabel* Label11;
    TButton* Button4;
    TPanel* Panel1;
    TLabel* Label1;
    TLabel* Label9;
    TLabel* Label10;
    TPanel* Panel2;
    TLabel* Label8;
    TPanel* Panel3;
    TLabel* Label7;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;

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
};

extern TForm1* Form1;
