// Texts pasted with line breaks into every kind of field, through the
// clipboard and Ctrl+V: each field keeps one line, each line break becomes a
// space, and the test saved from them is one line per field and can be taken.

#include "SaveFixture.h"

#include "editor/Unit1.h"
#include "runner/RunnerFixture.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>

namespace {

using PastedLineBreaksTest = SaveTest;

// Pastes `text` from the clipboard with Ctrl+V at the field's cursor.
void PasteAtCursor(QLineEdit* field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Clicks into the field and pastes `text`.
void Paste(QLineEdit* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    PasteAtCursor(field, text);
}

TEST_F(PastedLineBreaksTest, EveryFieldKeepsOneLineAndTheSavedTestCanBeTaken) {
    MessageBoxes boxes;
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));

    // The count field: a leading line break becomes a leading space, which the
    // count allows.
    Paste(Form1->Edit1, QStringLiteral("\n2"));
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral(" 2"));
    Click(Form1->Button1);
    ASSERT_EQ(Form1->DraftQuestionCount, 2);
    ChooseVariants(4);

    // Question 1: LF, CR LF, a lone CR and two line breaks in a row, in the
    // question and its four answers.
    Paste(Form1->Edit2, QStringLiteral("Столица\nФранции?"));
    Paste(Form1->Edit3, QStringLiteral("Па\r\nриж"));
    Paste(Form1->Edit4, QStringLiteral("Лион\r"));
    Paste(Form1->Edit5, QStringLiteral("\r\n\r\nНицца"));
    Paste(Form1->Edit6, QStringLiteral("Мар\n\nсель"));
    EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("Столица Франции?"));
    EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("Па риж"));
    EXPECT_EQ(Form1->Edit4->text(), QStringLiteral("Лион "));
    EXPECT_EQ(Form1->Edit5->text(), QStringLiteral("  Ницца"));
    EXPECT_EQ(Form1->Edit6->text(), QStringLiteral("Мар  сель"));
    Tick(Form1->RadioButton1);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
    Click(Form1->Button3);

    // Question 2: a paste into the middle of a typed text.
    TypeInto(Form1->Edit2, QStringLiteral("2 + 2"));
    Form1->Edit2->setCursorPosition(1);
    PasteAtCursor(Form1->Edit2, QStringLiteral("\r\n+ 0\r\n"));
    EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("2 + 0  + 2"));
    EXPECT_EQ(Form1->Edit2->cursorPosition(), 6);
    const QString answers[] = {QStringLiteral("3"), QStringLiteral("4\n"), QStringLiteral("5"),
                               QStringLiteral("6")};
    TEdit* fields[] = {Form1->Edit3, Form1->Edit4, Form1->Edit5, Form1->Edit6};
    for (int answer = 0; answer < 4; ++answer) {
        Paste(fields[answer], answers[answer]);
    }
    Tick(Form1->RadioButton2);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
    Click(Form1->Button3);
    ASSERT_EQ(Form1->Label11->text(), QStringLiteral("Все 2 вопросов были созданы"));

    // The save window's name.
    Click(Form1->Button4);
    ASSERT_TRUE(Form2->isVisible());
    Paste(Form2->Edit1, QStringLiteral("гео\nграфия"));
    EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("гео графия"));
    Click(Form2->Button1);
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen().front().Text.toStdString();
    EXPECT_EQ(Entries(), QStringList{"гео графия.zet"});
    EXPECT_EQ(
        Read("гео графия.zet"),
        Cp1251(QStringLiteral("2\r\n4\r\n"
                              "Столица Франции?\r\nПа риж\r\nЛион \r\n  Ницца\r\nМар  сель\r\n"
                              "1\r\n"
                              "2 + 0  + 2\r\n3\r\n4 \r\n5\r\n6\r\n2\r\n")));

    // The test opens with the texts in place and is taken to its grade.
    EXPECT_FALSE(OpenTest(folder_.filePath(QStringLiteral("гео графия.zet")))->Seen);
    ASSERT_TRUE(WaitUntil([] { return Form3->Memo1->isVisible(); }));
    EXPECT_EQ(Form3->Memo1->Text(), QStringLiteral("Столица Франции?"));
    EXPECT_EQ(Form3->Label4->text(), QStringLiteral("Па риж"));
    EXPECT_EQ(Form3->Label7->text(), QStringLiteral("Мар  сель"));
    Answer(1);
    EXPECT_EQ(Form3->Memo1->Text(), QStringLiteral("2 + 0  + 2"));
    Answer(2);
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 5"));
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen().front().Text.toStdString();
}

} // namespace
