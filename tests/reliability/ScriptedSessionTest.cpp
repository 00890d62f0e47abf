// One whole session of a user, through the real widgets: open a test, take it,
// repeat it, finish it; build a test in the editor and save it, then open and
// take it; change the font and the colour; show the author window. It runs in
// the normal suite and, under valgrind's memcheck, as the memory check of the
// program (see valgrind-session.sh).

#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "platform/Ansi.h"
#include "platform/Fonts.h"
#include "runner/RunnerFixture.h"
#include "runner/Unit3.h"
#include "runtime/TemporaryFolder.h"
#include "save/Unit2.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <string>

namespace {

// Generous, since under memcheck everything runs many times slower.
constexpr int Patience = 60000;

class ScriptedSession : public ZetTest {
protected:
    static void OpenQuiz(const std::filesystem::path& name) {
        const auto errorBox = OpenTest(QString::fromStdString(name.string()), Patience);
        ASSERT_FALSE(errorBox->Seen) << errorBox->Text.toStdString();
    }

    TemporaryFolder folder_;
};

std::string Line(const QString& text) {
    return ToAnsi(text) + "\r\n";
}

TEST_F(ScriptedSession, OpenTakeRepeatFinishBuildSaveFontColourAuthor) {
    folder_.Write("quiz.zet", "2\r\n2\r\n" + Line(QStringLiteral("Столица России?")) +
                                  Line(QStringLiteral("Москва")) + Line(QStringLiteral("Париж")) +
                                  "1\r\n" + Line(QStringLiteral("Два плюс два?")) + "3\r\n4\r\n" +
                                  "2\r\n");

    // Open, take, repeat, finish.
    OpenQuiz(folder_ / "quiz.zet");
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("ВОПРОС  1"));
    Answer(1, Patience);
    Answer(1, Patience);
    EXPECT_EQ(Form3->Label10->text(), QStringLiteral("Количество правильных ответов: 1"));
    Click(Form3->Button2);
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("ВОПРОС  1"));
    Answer(1, Patience);
    Answer(2, Patience);
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 5"));
    Click(Form3->Button5);
    EXPECT_EQ(Form3->TestRunning, 0);

    // Build a test of two questions with three answers and save it.
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }, Patience));
    TypeInto(Form1->Edit1, QStringLiteral("2"));
    Click(Form1->Button1);
    // The answer count is typed into the combo box, as a user may.
    TypeInto(Form1->ComboBox1->lineEdit(), QStringLiteral("3"));
    Click(Form1->Button2);
    TEdit* answers[] = {Form1->Edit3, Form1->Edit4, Form1->Edit5};
    TRadioButton* ticks[] = {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3};
    for (int question = 1; question <= 2; ++question) {
        TypeInto(Form1->Edit2, QStringLiteral("Вопрос %1").arg(question));
        for (int answer = 0; answer < 3; ++answer) {
            TypeInto(answers[answer], QStringLiteral("Ответ %1.%2").arg(question).arg(answer + 1));
        }
        Tick(ticks[question]);
        ASSERT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }, Patience));
        Click(Form1->Button3);
    }
    ASSERT_TRUE(WaitUntil([] { return Form1->Button4->isVisible(); }, Patience));
    Click(Form1->Button4);
    ASSERT_TRUE(WaitUntil([] { return Form2->isVisible(); }, Patience));
    TypeInto(Form2->Edit1, QString::fromStdString((folder_ / "built").string()));
    auto saveError = ExpectMessageBox();
    Click(Form2->Button1);
    ASSERT_TRUE(WaitUntil([] { return !Form2->isVisible() && Form3->isVisible(); }, Patience));
    EXPECT_FALSE(saveError->Seen) << saveError->Text.toStdString();
    EXPECT_EQ(folder_.Read("built.zet"),
              "2\r\n3\r\n" + Line(QStringLiteral("Вопрос 1")) + Line(QStringLiteral("Ответ 1.1")) +
                  Line(QStringLiteral("Ответ 1.2")) + Line(QStringLiteral("Ответ 1.3")) + "2\r\n" +
                  Line(QStringLiteral("Вопрос 2")) + Line(QStringLiteral("Ответ 2.1")) +
                  Line(QStringLiteral("Ответ 2.2")) + Line(QStringLiteral("Ответ 2.3")) + "3\r\n");

    // The new test opens and is taken to its grade.
    OpenQuiz(folder_ / "built.zet");
    EXPECT_EQ(Form3->Memo1->Text(), QStringLiteral("Вопрос 1"));
    Answer(2, Patience);
    Answer(1, Patience);
    EXPECT_EQ(Form3->Label10->text(), QStringLiteral("Количество правильных ответов: 1"));
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 2,5"));

    // A bigger font for the question and the labels.
    auto fontDialog = ExpectModal(
        [](QWidget* dialog) {
            auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("SizeBox"));
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OkButton"));
            ASSERT_NE(sizes, nullptr);
            ASSERT_NE(ok, nullptr);
            sizes->setEditText(QStringLiteral("18")); // points: 24 pixels
            Click(ok);
        },
        "QDialog");
    ChooseMenu(Form3->Menu(), QStringLiteral("Настройки"), QStringLiteral("Шрифт"));
    ASSERT_TRUE(WaitUntil([fontDialog] { return fontDialog->Seen; }, Patience));
    EXPECT_EQ(FontOf(Form3->Memo1).Font.pixelSize(), 24);
    EXPECT_EQ(FontOf(Form3->Label1).Font.pixelSize(), 24);

    // Blue for the runner and the save window.
    ChooseMenu(Form3->Menu(), QStringLiteral("Настройки"), QStringLiteral("Цвет"));
    ASSERT_TRUE(WaitUntil([] { return Form4->isVisible(); }, Patience));
    Tick(Form4->RadioButton2);
    Click(Form4->Button1);
    ASSERT_TRUE(WaitUntil([] { return !Form4->isVisible(); }, Patience));
    EXPECT_EQ(Form3->Color(), clBlue);
    EXPECT_EQ(Form2->Color(), clBlue);

    // The author window, shown and closed.
    ChooseMenu(Form3->Menu(), QStringLiteral("О программе"), QStringLiteral("Автор"));
    ASSERT_TRUE(WaitUntil([] { return Form5->isVisible(); }, Patience));
    Click(Form5->Button1);
    ASSERT_TRUE(WaitUntil([] { return !Form5->isVisible(); }, Patience));
    EXPECT_TRUE(Form3->isVisible());
}

} // namespace
