#include "Unit1.h"

#include "colour/Unit4.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/accessibility/Accessibility.h"
#include "runner/Unit3.h"
#include "runtime/Conversions.h"
#include "runtime/Exceptions.h"
#include "save/Unit2.h"
#include "storage/TestFile.h"

#include <QMenuBar>

TForm1* Form1 = nullptr;

namespace {

TFont LabelFont() {
    return MsSansSerif(19);
}

QString Number(std::int32_t value) {
    return FromAnsi(IntToStr(value));
}

} // namespace

// The caption begins with a Latin "C", as it always has.
TForm1::TForm1()
    : TForm(QStringLiteral("Cоздать тест"), 922, 402, TBorderIcons::None, MsSansSerif(11)) {
    ShowAsWindow(this, TWindowKind::Main);
    // Spoken with the Cyrillic letter, as the word is.
    SetAccessibleName(this, QStringLiteral("Создать тест"));
    SetColor(clWhite);
    CreateMenu();
    CreateControls();
    FormCreate();
}

void TForm1::CreateMenu() {
    MainMenu1 = Menu();
    N1 = AddMenu(MainMenu1, QStringLiteral("Файл"));
    N2 = new TMenuItem(N1, QStringLiteral("Выход"));

    N2->OnClick = [this] { N2Click(); };
}

void TForm1::CreateControls() {
    // Created in this order so that each windowed control lies above the ones
    // before it: ComboBox1 over Edit1, Button2 over Button1, Button4 over
    // Button3, and the edits and radio buttons over the panels.
    QWidget* window = Client();
    Label2 = new TLabel(window, 40, 80, QStringLiteral("Введите вопрос:"), LabelFont());
    Label11 = new TLabel(window, 40, 104, QStringLiteral("id"), LabelFont());
    Panel3 = new TPanel(window, 8, 176, 745, 225, PanelColor);
    Label7 = new TLabel(Panel3, 32, 8, QStringLiteral("Введите ответы:"), LabelFont());
    Label3 = new TLabel(Panel3, 8, 40, QStringLiteral("A)"), LabelFont());
    Label4 = new TLabel(Panel3, 8, 72, QStringLiteral("B)"), LabelFont());
    Label5 = new TLabel(Panel3, 8, 104, QStringLiteral("C)"), LabelFont());
    Label6 = new TLabel(Panel3, 8, 136, QStringLiteral("D)"), LabelFont());
    Panel2 = new TPanel(window, 752, 176, 161, 225, PanelColor);
    Label8 = new TLabel(Panel2, 8, 8, QStringLiteral("Правильный ответ:"), MsSansSerif(16));
    Panel1 = new TPanel(window, 8, 0, 905, 81, PanelColor);
    Label1 =
        new TLabel(Panel1, 32, 16, QStringLiteral("Выберите количество вопросов"), LabelFont());
    Label9 = new TLabel(Panel1, 8, 8, QString(), LabelFont());
    Label10 = new TLabel(Panel1, 8, 40, QString(), LabelFont());
    Edit1 = new TEdit(window, 344, 16, 41, 21);
    Button1 = new TButton(window, 400, 16, 41, 25, QStringLiteral("OK"));
    ComboBox1 = new TComboBox(window, 344, 16, 49, 21, {"2", "3", "4"});
    Button2 = new TButton(window, 400, 16, 41, 25, QStringLiteral("OK"));
    Edit2 = new TEdit(window, 40, 136, 873, 21);
    Edit3 = new TEdit(window, 48, 216, 700, 21);
    Edit4 = new TEdit(window, 48, 248, 700, 21);
    Edit5 = new TEdit(window, 48, 280, 700, 21);
    Edit6 = new TEdit(window, 48, 312, 700, 21);
    RadioButton1 = new TRadioButton(window, 768, 216, 17, 17);
    RadioButton2 = new TRadioButton(window, 768, 248, 17, 17);
    RadioButton3 = new TRadioButton(window, 768, 280, 17, 17);
    RadioButton4 = new TRadioButton(window, 768, 312, 17, 17);
    Button3 = new TButton(window, 800, 352, 75, 25, QStringLiteral("----->"));
    Button4 = new TButton(window, 800, 352, 75, 25, QStringLiteral("OK"));
    Timer1 = new TTimer(this, 10);
    CreateScreens();

    // The question-count screen is the only one shown at first.
    NotOnCountScreen.Hide();
    Button1->SetEnabled(false);
    Button2->SetEnabled(false);
    Button3->SetEnabled(false);
    SetTabOrder({Edit1, Button1, ComboBox1, Button2, Edit2, Edit3, Edit4, Edit5, Edit6,
                 RadioButton1, RadioButton2, RadioButton3, RadioButton4, Button3, Button4});
    // Names for screen readers: the fields and radio buttons show no caption
    // of their own. The question field carries the question's number.
    GroupAnswers(QStringLiteral("Правильный ответ"),
                 {RadioButton1, RadioButton2, RadioButton3, RadioButton4});
    NameAfter(Edit1, Label1);
    NameAfter(ComboBox1, Label1);
    NameAfter(Edit2, QStringLiteral("Вопрос"), Label11);
    SetAccessibleName(Edit3, QStringLiteral("Ответ A"));
    SetAccessibleName(Edit4, QStringLiteral("Ответ B"));
    SetAccessibleName(Edit5, QStringLiteral("Ответ C"));
    SetAccessibleName(Edit6, QStringLiteral("Ответ D"));
    NameAfterField(RadioButton1, QStringLiteral("Правильный ответ A"), Edit3);
    NameAfterField(RadioButton2, QStringLiteral("Правильный ответ B"), Edit4);
    NameAfterField(RadioButton3, QStringLiteral("Правильный ответ C"), Edit5);
    NameAfterField(RadioButton4, QStringLiteral("Правильный ответ D"), Edit6);
    SetAccessibleName(Button3, QStringLiteral("Далее"));
    // The final screen's "OK" is read with what the screen says above it.
    LabelledBy(Button4, {Label2, Label11});

    Edit1->OnChange = [this] { Edit1Change(); };
    Button1->OnClick = [this] { Button1Click(); };
    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    Button2->OnClick = [this] { Button2Click(); };
    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    RadioButton3->OnClick = [this] { RadioButton3Click(); };
    RadioButton4->OnClick = [this] { RadioButton4Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Timer1->OnTimer = [this] { Proverka(); };
}

void TForm1::CreateScreens() {
    NotOnCountScreen = {Label2,       Label11,      Panel3,       Label7,       Label3,  Label4,
                        Label5,       Label6,       Panel2,       Label8,       Label9,  ComboBox1,
                        Button2,      Edit2,        Edit3,        Edit4,        Edit5,   Edit6,
                        RadioButton1, RadioButton2, RadioButton3, RadioButton4, Button3, Button4};
    VariantControls = {Label1, ComboBox1, Button2};
    AnswerPanels = {Panel2, Panel3};
    QuestionPrompt = {Label11, Label2, Edit2, Panel2, Panel3, Label8, Label7};
    CountsAndNext = {Label9, Label10, Button3};
    AnswerRows2 = {Label3, Label4, Edit3, Edit4, RadioButton1, RadioButton2};
    AnswerRows3 = {Label3, Label4,       Label5,       Edit3,       Edit4,
                   Edit5,  RadioButton1, RadioButton2, RadioButton3};
    AnswerRows4 = {Label3, Label4, Label5,       Label6,       Edit3,        Edit4,
                   Edit5,  Edit6,  RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    QuestionFields = {Edit2, Panel2, Panel3, Label8};
    Counts = {Label9, Label10};
    AnswerTicks = {RadioButton2, RadioButton1, RadioButton3, RadioButton4};
    QuestionTexts = {Edit2, Edit3, Edit4, Edit5, Edit6};
}

// Runs inside the constructor, before any other window exists and while
// Form1 itself is still null: it touches only this window and ChosenColor.
void TForm1::FormCreate() {
    DraftIndex = 1;
    if (ChosenColor != 0) {
        SetColor(ChosenColor);
    }
}

void TForm1::Edit1Change() {
    // The field is tested as it is typed; the count itself is taken by "OK".
    try {
        StrToInt(ToAnsi(Edit1->Text()));
    } catch (const EConvertError&) {
        ShowInformation(QStringLiteral("Значение не является числом!"));
    }
    Button1->SetEnabled(true);
}

void TForm1::Button1Click() {
    const std::int32_t count = StrToInt(ToAnsi(Edit1->Text()));
    // The bank holds 255 questions: a count outside 1 to 255 would run the
    // wizard past its last slot.
    CheckQuestionCount(count);
    DraftQuestionCount = count;
    ComboBox1->Show();
    Button1->Hide();
    Button2->Show();
    // "количетство" as it always read.
    Label1->SetCaption(QStringLiteral("Выберите количетство ответов:"));
    Edit1->Hide();
    FocusToRead(ComboBox1);
}

void TForm1::ComboBox1Change() {
    if (ComboBox1->ItemIndex() == 0) {
        Button2->SetEnabled(true);
        DraftVariantCount = 2;
    }
    if (ComboBox1->ItemIndex() == 1) {
        Button2->SetEnabled(true);
        DraftVariantCount = 3;
    }
    if (ComboBox1->ItemIndex() == 2) {
        Button2->SetEnabled(true);
        DraftVariantCount = 4;
    }
}

void TForm1::Button2Click() {
    // After "Выход" the chooser still shows the last choice, with "OK"
    // enabled, while the count was reset: the choice shown is the one taken.
    if (DraftVariantCount == 0 && ComboBox1->ItemIndex() >= 0) {
        ComboBox1Change();
    }
    VariantControls.Hide();
    AnswerPanels.Show();
    Start();
    FocusToRead(Edit2);
}

void TForm1::Start() {
    QuestionPrompt.Show();
    Label9->SetCaption(QStringLiteral("Количество вопросов - ") + Number(DraftQuestionCount));
    Label10->SetCaption(QStringLiteral("Количество вариантов ответа - ") +
                        Number(DraftVariantCount));
    Label11->SetCaption(Number(DraftIndex));
    CountsAndNext.Show();
    if (DraftVariantCount == 2) {
        AnswerRows2.Show();
    }
    if (DraftVariantCount == 3) {
        AnswerRows3.Show();
    }
    if (DraftVariantCount == 4) {
        AnswerRows4.Show();
    }
}

void TForm1::RadioButton1Click() {
    DraftCorrect = 1;
}
void TForm1::RadioButton2Click() {
    DraftCorrect = 2;
}
void TForm1::RadioButton3Click() {
    DraftCorrect = 3;
}
void TForm1::RadioButton4Click() {
    DraftCorrect = 4;
}

void TForm1::Proverka() {
    Button3->SetEnabled(DraftCorrect != 0);
}

void TForm1::Button3Click() {
    // A press that comes before the poll has disabled the button would store a
    // question without a correct answer.
    if (DraftCorrect == 0) {
        return;
    }
    DraftBank.Store(Column::Question, DraftIndex, ToAnsi(Edit2->Text()));
    DraftBank.Store(Column::Answer1, DraftIndex, ToAnsi(Edit3->Text()));
    DraftBank.Store(Column::Answer2, DraftIndex, ToAnsi(Edit4->Text()));
    DraftBank.Store(Column::Answer3, DraftIndex, ToAnsi(Edit5->Text()));
    DraftBank.Store(Column::Answer4, DraftIndex, ToAnsi(Edit6->Text()));
    DraftBank.Store(Column::Correct, DraftIndex, IntToStr(DraftCorrect));
    if (DraftIndex == DraftQuestionCount) {
        AnswerRows4.Hide();
        Label2->SetCaption(QStringLiteral("Готово"));
        Button4->Show();
        QuestionFields.Hide();
        // "вопросов" whatever the count.
        Label11->SetCaption(QStringLiteral("Все ") + Number(DraftIndex) +
                            QStringLiteral(" вопросов были созданы"));
        FocusToRead(Button4);
        return;
    }
    DraftIndex = DraftIndex + 1;
    DraftCorrect = 0;
    // Before the fields are cleared, so that screen readers read the next
    // question's field as the focus arrives.
    FocusToRead(Edit2);
    QuestionTexts.Clear();
    AnswerTicks.Untick();
    Start();
}

void TForm1::Button4Click() {
    Form2->Show();
}

void TForm1::N2Click() {
    Edit1->Show();
    Counts.Hide();
    Label11->Hide();
    AnswerRows4.Hide();
    Button2->Hide();
    Edit2->Hide();
    Button1->Show();
    Panel2->Hide();
    Label8->Hide();
    Label1->SetCaption(QStringLiteral("Введите количество вопросов"));
    Label2->Hide();
    Label1->Show();
    ComboBox1->Hide();
    AnswerPanels.Hide();
    // A finished test leaves its "OK" over "----->" and "Готово" in place of
    // the question prompt; the next test starts without either.
    Button3->Hide();
    Button4->Hide();
    Label2->SetCaption(QStringLiteral("Введите вопрос:"));
    DraftVariantCount = 0;
    DraftQuestionCount = 0;
    DraftIndex = 1;
    // The next test begins in the count field.
    FocusToRead(Edit1);
    Hide();
    Form3->Show();
}
