#include "Unit3.h"

#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "platform/Ansi.h"
#include "platform/Application.h"
#include "platform/Locale.h"
#include "platform/accessibility/Accessibility.h"
#include "runtime/Conversions.h"

#include <QMenuBar>

TForm3* Form3 = nullptr;

namespace {

// The header panel's green.
constexpr TColor HeaderColor = 6875853;

TFont LabelFont() {
    return MsSansSerif(19);
}

QString Number(std::int32_t value) {
    return FromAnsi(IntToStr(value));
}

} // namespace

TForm3::TForm3()
    : TForm(QStringLiteral("Тестер by ZET"), 809, 385, TBorderIcons::SystemMenuAndClose,
            MsSansSerif(11)) {
    ShowAsWindow(this, TWindowKind::Main);
    SetColor(clWhite);
    CreateMenu();
    CreateControls();
    OnClose = [this] { FormClose(); };
    FormCreate();
    // Comes last because the first Show measures the form, menu bar included, to place it.
    Show();
}

void TForm3::CreateMenu() {
    N1 = AddMenu(Menu(), QStringLiteral("Файл"));
    N2 = new TMenuItem(N1, QStringLiteral("Открыть тест"));
    N3 = new TMenuItem(N1, QStringLiteral("Создать тест"));
    N4 = new TMenuItem(N1, QStringLiteral("Выход"));
    N5 = AddMenu(Menu(), QStringLiteral("Настройки"));
    N6 = new TMenuItem(N5, QStringLiteral("Шрифт"));
    N9 = new TMenuItem(N5, QStringLiteral("Цвет"));
    N7 = AddMenu(Menu(), QStringLiteral("О программе"));
    N8 = new TMenuItem(N7, QStringLiteral("Автор"));

    N2->OnClick = [this] { N2Click(); };
    N3->OnClick = [this] { N3Click(); };
    N4->OnClick = [this] { N4Click(); };
    N6->OnClick = [this] { N6Click(); };
    N9->OnClick = [this] { N9Click(); };
    N8->OnClick = [this] { N8Click(); };
}

void TForm3::CreateControls() {
    QWidget* window = Client();
    Image1 = new TImage(window, 216, 8, 417, 321, QStringLiteral(":/zet/picture.gif"));
    Button1 = new TButton(window, 16, 352, 75, 25, QStringLiteral("----->"));
    Button2 = new TButton(window, 104, 352, 75, 25, QStringLiteral("Повторить"));
    Button5 = new TButton(window, 192, 352, 75, 25, QStringLiteral("Закончить"));
    Panel1 = new TPanel(window, 0, 0, 801, 137, HeaderColor);
    // "вопрсов" as it always read; every showing replaces this text anyway.
    Label1 = new TLabel(Panel1, 24, 8, QStringLiteral("Количество вопрсов: "), LabelFont());
    Label2 = new TLabel(Panel1, 24, 40, QStringLiteral("Варианты ответа:"), LabelFont());
    Label10 =
        new TLabel(Panel1, 24, 72, QStringLiteral("Количество правильных ответов:"), LabelFont());
    Label8 = new TLabel(Panel1, 376, 104, QStringLiteral("Label8"), LabelFont());
    Label9 = new TLabel(Panel1, 24, 104, QStringLiteral("Оценка:"), LabelFont());
    Memo1 = new TMemo(window, 64, 136, 681, 57, MsSansSerif(16, true, clBlue));
    Panel2 = new TPanel(window, 8, 192, 793, 153, PanelColor);
    Label4 = new TLabel(Panel2, 48, 16, QStringLiteral("Вариант 1"), LabelFont());
    Label5 = new TLabel(Panel2, 48, 40, QStringLiteral("Вариант 2"), LabelFont());
    Label6 = new TLabel(Panel2, 48, 64, QStringLiteral("Вариант 3"), LabelFont());
    Label7 = new TLabel(Panel2, 48, 88, QStringLiteral("Вариант 4"), LabelFont());
    RadioButton1 = new TRadioButton(window, 32, 208, 17, 17);
    RadioButton2 = new TRadioButton(window, 32, 232, 17, 17);
    RadioButton3 = new TRadioButton(window, 32, 256, 17, 17);
    RadioButton4 = new TRadioButton(window, 32, 280, 17, 17);
    Timer1 = new TTimer(this, 100);
    CreateScreens();

    TestControls.Hide();
    Button1->SetEnabled(false);
    SetTabOrder(
        {RadioButton1, RadioButton2, RadioButton3, RadioButton4, Button1, Button2, Button5, Memo1});
    // The radio buttons have no caption: screen readers name each one by the
    // answer beside it, in a group of the answers.
    GroupAnswers(QStringLiteral("Варианты ответа"),
                 {RadioButton1, RadioButton2, RadioButton3, RadioButton4});
    NameAfter(RadioButton1, Label4);
    NameAfter(RadioButton2, Label5);
    NameAfter(RadioButton3, Label6);
    NameAfter(RadioButton4, Label7);
    // The question box carries the question's number, shown above it.
    NameAfterNumber(Memo1, QStringLiteral("Вопрос"), Label8);
    SetAccessibleName(Image1, QStringLiteral("ZET"));
    SetAccessibleName(Button1, QStringLiteral("Далее"));
    // The results are read from the header, which holds them.
    ShowAsTextGroup(Panel1);

    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    RadioButton3->OnClick = [this] { RadioButton3Click(); };
    RadioButton4->OnClick = [this] { RadioButton4Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Timer1->OnTimer = [this] { Knopka(); };
}

void TForm3::CreateScreens() {
    // Labels are listed beside the panels that hold them because Qt keeps a child that was hidden
    // by itself hidden when its parent is shown again. Showing Header thus brings back Panel1
    // without Label9 and Label10, which wait for the results.
    TestControls = {Panel1,       Label1,       Label2,       Memo1,        Label4,
                    Panel2,       Label5,       Label6,       Label7,       Label10,
                    RadioButton1, RadioButton2, RadioButton3, RadioButton4, Label8,
                    Button1,      Button2,      Button5,      Label9};
    Header = {Panel1, Label1, Label2};
    AnswerTicks = {RadioButton2, RadioButton1, RadioButton3, RadioButton4};
    // Showing a question hides nothing: the rows left out for two or three answers are out of
    // sight only because TestControls was hidden before. Label8 is in none of these three groups,
    // so N2Click and Button2Click show it themselves.
    QuestionWith2 = {Memo1, Label4, Panel2, Label5, RadioButton1, RadioButton2, Button1};
    QuestionWith3 = {Memo1,        Label4,       Panel2,       Label5, Label6,
                     RadioButton1, RadioButton2, RadioButton3, Button1};
    QuestionWith4 = {Memo1,        Label4,       Label5,       Panel2,       Label6, Label7,
                     RadioButton1, RadioButton2, RadioButton3, RadioButton4, Button1};
    QuestionControls = {Memo1,        Label4,       Panel2,       Label5,       Label6, Label7,
                        RadioButton1, RadioButton2, RadioButton3, RadioButton4, Label8, Button1};
    ResultsControls = {Button2, Button5, Label9};
    Labels = {Label1, Label8, Label2, Label10, Label9, Label4, Label5, Label6, Label7};
    AnswerLabels[0] = Label4;
    AnswerLabels[1] = Label5;
    AnswerLabels[2] = Label6;
    AnswerLabels[3] = Label7;
}

void TForm3::FormCreate() {
    // Runs inside the constructor: Form3 is still null here, while Form1 and
    // Form2, created before the runner, exist.
    Form1->Hide();
    Application().ShowMainForm = false;
}

void TForm3::FormClose() {
    Form1->Close();
}

void TForm3::N4Click() {
    Close();
    Form1->Close();
}

void TForm3::N3Click() {
    // TestRunning is still 1 on the results, so the editor is refused there too until "Закончить"
    // or the next "Открыть тест".
    if (TestRunning == 1) {
        // "Сначало" as it always read.
        ShowMessage(QStringLiteral("Сначало закончите тест"));
        return;
    }
    Form1->Show();
    Hide();
}

void TForm3::N2Click() {
    // The reset comes before the dialog, so a test in progress is given up even when the dialog is
    // cancelled; the start screen is left then.
    AskedCount = 0;
    RightCount = 0;
    TestRunning = 0;
    TestControls.Hide();
    if (!OpenDialog1.Execute()) {
        FocusToRead(this);
        return;
    }
    ReadTestFile(ToPath(OpenDialog1.FileName()), Loaded, TestBank);
    Label8->SetCaption(Number(AskedCount));
    Label8->Show();
    StartTest();
}

// Runs before each question, not just the first. Callers leave AskedCount at the number of the
// question last shown, 0 before the first, and ShowQuestion steps it on.
void TForm3::StartTest() {
    Header.Show();
    Label1->SetCaption(QStringLiteral("Количество вопросов: ") + Number(Loaded.TestQuestionCount));
    Label2->SetCaption(QStringLiteral("Количество вариантов ответа: ") +
                       FromAnsi(Loaded.VariantLine.Text()));
    AnswerTicks.Untick();
    // With no tick on screen there is no answer to grade, so "----->" waits
    // for a new one.
    ChosenAnswer = 0;
    TestRunning = 1;
    if (Loaded.TestVariantCount == 2) {
        KVariantov2();
    }
    if (Loaded.TestVariantCount == 3) {
        KVariantov3();
    }
    if (Loaded.TestVariantCount == 4) {
        KVariantov4();
    }
    // A count the runner has no screen for leaves the header alone on the
    // screen: it is what there is to read.
    if (Loaded.TestVariantCount < 2 || Loaded.TestVariantCount > 4) {
        FocusToRead(Panel1);
    }
}

void TForm3::KVariantov2() {
    ShowQuestion(QuestionWith2, 2);
}

void TForm3::KVariantov3() {
    ShowQuestion(QuestionWith3, 3);
}

void TForm3::KVariantov4() {
    ShowQuestion(QuestionWith4, 4);
}

void TForm3::ShowQuestion(const TControlGroup& controls, int answers) {
    // Questions are read by numbers from 1: the first showing takes AskedCount from 0 to 1, so the
    // reads below must follow this step.
    AskedCount = AskedCount + 1;
    // Two spaces between the word and the number.
    Label8->SetCaption(QStringLiteral("ВОПРОС  ") + Number(AskedCount));
    controls.Show();
    // Before the texts change, so that screen readers read the question as
    // the focus arrives rather than take the new texts for the focus moving.
    FocusToRead(Memo1);
    Memo1->SetText(FromAnsi(TestBank.Read(Column::Question, AskedCount).Text()));
    const Column columns[] = {Column::Answer1, Column::Answer2, Column::Answer3, Column::Answer4};
    for (int answer = 0; answer < answers; ++answer) {
        AnswerLabels[answer]->SetCaption(
            FromAnsi(TestBank.Read(columns[answer], AskedCount).Text()));
    }
}

void TForm3::RadioButton1Click() {
    ChosenAnswer = 1;
}
void TForm3::RadioButton2Click() {
    ChosenAnswer = 2;
}
void TForm3::RadioButton3Click() {
    ChosenAnswer = 3;
}
void TForm3::RadioButton4Click() {
    ChosenAnswer = 4;
}

// The only place that enables Button1. The radio buttons' handlers just set ChosenAnswer, so the
// button follows a tick at the timer's next run, about a tenth of a second later at most.
void TForm3::Knopka() {
    Button1->SetEnabled(ChosenAnswer != 0);
}

void TForm3::Button1Click() {
    // A press that comes before the poll has disabled the button has no answer
    // to grade.
    if (ChosenAnswer == 0) {
        return;
    }
    // Must come before StartTest, which moves AskedCount on to the next question. The stored
    // number counts answers from 1 as ChosenAnswer does: 3 matches a tick in RadioButton3.
    const std::int32_t correct = StrToInt(TestBank.Read(Column::Correct, AskedCount).Text());
    if (correct == ChosenAnswer) {
        RightCount = RightCount + 1;
    }
    ChosenAnswer = 0;
    // With three questions, presses at AskedCount 1 and 2 lead to the next question, and the press
    // at 3 goes on to the results.
    if (AskedCount != Loaded.TestQuestionCount) {
        StartTest();
        return;
    }
    QuestionControls.Hide();
    Button2->Show();
    // The 5.0 keeps the division in floating point: three right out of four give 15.0 / 4 = 3.75,
    // where integers would give 3.
    const double grade = 5.0 * RightCount / Loaded.TestQuestionCount;
    Button5->Show();
    Label9->Show();
    Label9->SetCaption(QStringLiteral("Ваша оценка: ") +
                       FromAnsi(FloatToStr(grade, DecimalSeparator())));
    Label10->Show();
    Label10->SetCaption(QStringLiteral("Количество правильных ответов: ") + Number(RightCount));
    // Away from "Повторить" and "Закончить": a second press of the key that
    // showed the results leaves them on the screen.
    FocusToRead(Panel1);
}

// Takes the test again from what is already loaded, without reading the file.
void TForm3::Button2Click() {
    AskedCount = 0;
    RightCount = 0;
    Label8->Show();
    StartTest();
    // Hidden only after StartTest has moved the focus away: hiding Button2 while it has the focus
    // would make Qt pass the focus to another control.
    ResultsControls.Hide();
}

void TForm3::Button5Click() {
    AskedCount = 0;
    RightCount = 0;
    TestRunning = 0;
    TestControls.Hide();
    FocusToRead(this);
}

void TForm3::N6Click() {
    // The dialog starts from the question's present font. Question and labels begin with different
    // fonts and share the chosen one after OK; the buttons keep theirs.
    FontDialog1.Font = FontOf(Memo1);
    // Cancel leaves every font as it was.
    if (!FontDialog1.Execute()) {
        return;
    }
    Memo1->SetFont(FontDialog1.Font);
    Labels.SetFont(FontDialog1.Font);
}

void TForm3::N8Click() {
    // Show does nothing for a form that is visible and not minimised, so choosing the command
    // again leaves an open window as it is.
    Form5->Show();
}

void TForm3::N9Click() {
    Form4->Show();
}
