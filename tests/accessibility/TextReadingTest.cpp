// How screen readers read the texts of the question box and of the fields,
// on the real widgets.
#include "runner/RunnerFixture.h"

#include "editor/Unit1.h"
#include "platform/Ansi.h"
#include "runner/Unit3.h"
#include "support/AnswerBound.h"

#include <QAccessible>
#include <QFontInfo>
#include <QTest>
#include <climits>
#include <functional>
#include <map>

namespace {

QAccessibleTextInterface* TextOf(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control)->textInterface();
}

QString LineAt(QWidget* control, int offset) {
    int start = -1;
    int end = -1;
    return TextOf(control)->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
}

const QString LongQuestion = QStringLiteral(
    "Столица России? В каком городе, который стоит на берегу реки Москвы и был основан в "
    "двенадцатом веке князем Юрием Долгоруким, находится Кремль и заседает правительство "
    "страны?");

const QString SecondQuestion = QStringLiteral("Ещё раз: ") + LongQuestion;

class TextReadingTest : public RunnerTest {
protected:
    void OpenLongQuestion() {
        OpenTest(WriteTestFile(QStringLiteral("long.zet"),
                               ToAnsi(QStringLiteral("2\r\n2\r\n") + LongQuestion +
                                      QStringLiteral("\r\nДа\r\nНет\r\n1\r\n") + SecondQuestion +
                                      QStringLiteral("\r\nДа\r\nНет\r\n1\r\n"))));
        ASSERT_TRUE(Form3->Memo1->isVisible());
        ASSERT_EQ(Form3->Memo1->Text(), LongQuestion);
    }
};

TEST_F(TextReadingTest, TheQuestionIsOneLineUntilTheCaretMovesThenTheLinesShown) {
    OpenLongQuestion();
    EXPECT_EQ(LineAt(Form3->Memo1, 0), LongQuestion) << "read whole as it appears";
    EXPECT_FALSE(Form3->Memo1->textInteractionFlags() & Qt::TextEditable);

    Form3->Memo1->setFocus();
    QTest::keyClick(Form3->Memo1, Qt::Key_Down);
    const int caret = TextOf(Form3->Memo1)->cursorPosition();
    EXPECT_GT(caret, 0) << "Down moves the caret to the second line";
    const QString second = LineAt(Form3->Memo1, caret);
    EXPECT_FALSE(second.isEmpty());
    EXPECT_TRUE(LongQuestion.contains(second));
    EXPECT_LT(second.size(), LongQuestion.size());
    EXPECT_TRUE(LongQuestion.startsWith(LineAt(Form3->Memo1, 0)));
    EXPECT_LT(LineAt(Form3->Memo1, 0).size(), LongQuestion.size());

    // The next question is read whole again.
    Answer(1);
    EXPECT_EQ(LineAt(Form3->Memo1, 0), SecondQuestion);
}

TEST_F(TextReadingTest, AFieldIsOneLineWithOneRunOfAttributes) {
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    Form1->Edit1->setFocus();
    TypeText(Form1->Edit1, QStringLiteral("12"));
    QAccessibleTextInterface* text = TextOf(Form1->Edit1);
    for (int offset : {0, 1, 2}) {
        EXPECT_EQ(LineAt(Form1->Edit1, offset), QStringLiteral("12")) << offset;
    }
    int start = -1;
    int end = -1;
    text->attributes(1, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form1->Edit1)->text(QAccessible::Value),
              QStringLiteral("12"));
}

TEST_F(TextReadingTest, TabSelectsAFilledFieldWhole) {
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    Form1->Edit1->setFocus();
    TypeText(Form1->Edit1, QStringLiteral("12"));
    QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button1->hasFocus(); }));
    EXPECT_FALSE(Form1->Edit1->hasSelectedText()) << "leaving drops the selection";
    QTest::keyClick(Form1->Button1, Qt::Key_Backtab);
    ASSERT_TRUE(WaitUntil([] { return Form1->Edit1->hasFocus(); }));
    EXPECT_EQ(Form1->Edit1->selectedText(), QStringLiteral("12"));
    EXPECT_EQ(Form1->Edit1->cursorPosition(), 2);
}

// The question box, a field and the drop-down's field, each holding `text`.
QList<QWidget*> TextControlsHolding(const QString& text) {
    Form3->Memo1->SetText(text);
    Form1->Edit2->setText(text);
    Form1->ComboBox1->lineEdit()->setText(text);
    return {Form3->Memo1, Form1->Edit2, Form1->ComboBox1->lineEdit()};
}

struct TItemCase {
    const char* what;
    // The offset from the text's end when `fromEnd`, else from its start.
    int offset;
    bool fromEnd;
    QAccessible::TextBoundaryType boundary;
    QString item;
    int start;
    int end;
};

TEST_F(TextReadingTest, AWordOrSentenceAtOrPastTheEndIsAnsweredAtOnce) {
    const QString question = QStringLiteral("Столица России");
    const int n = int(question.size());
    const TItemCase cases[] = {
        {"the word at the end", 0, true, QAccessible::WordBoundary, QStringLiteral("России"), n - 6,
         n},
        {"the sentence at the end", 0, true, QAccessible::SentenceBoundary, question, 0, n},
        {"the character at the end", 0, true, QAccessible::CharBoundary, QString(), -1, -1},
        {"the line at the end", 0, true, QAccessible::LineBoundary, question, 0, n},
        {"the word past the end", 1, true, QAccessible::WordBoundary, QString(), -1, -1},
        {"the sentence far past the end", INT_MAX - n, true, QAccessible::SentenceBoundary,
         QString(), -1, -1},
        {"the word before the start", -5, false, QAccessible::WordBoundary, QString(), -1, -1},
        {"the word within", 3, false, QAccessible::WordBoundary, QStringLiteral("Столица"), 0, 7},
        {"the blank between the words", 7, false, QAccessible::WordBoundary, QStringLiteral(" "), 7,
         8},
    };
    TAnswerBound bound(std::chrono::seconds(5));
    for (QWidget* control : TextControlsHolding(question)) {
        QAccessibleTextInterface* text = TextOf(control);
        ASSERT_TRUE(text);
        for (const TItemCase& item : cases) {
            const std::string what =
                std::string(control->metaObject()->className()) + ": " + item.what;
            int start = -2;
            int end = -2;
            const int offset = item.fromEnd ? n + item.offset : item.offset;
            const QString answer = bound(
                what, [&] { return text->textAtOffset(offset, item.boundary, &start, &end); });
            EXPECT_EQ(answer, item.item) << what;
            EXPECT_EQ(start, item.start) << what;
            EXPECT_EQ(end, item.end) << what;
        }
    }
}

TEST_F(TextReadingTest, TextsWithoutAWordAndRangesToTheLargestOffsetAnswerAtOnce) {
    const QString texts[] = {QString(), QString(255, QLatin1Char(' ')), QStringLiteral("Вопрос?"),
                             QStringLiteral("е\u0301ж\u0308")};
    const QAccessible::TextBoundaryType boundaries[] = {
        QAccessible::CharBoundary, QAccessible::WordBoundary,      QAccessible::SentenceBoundary,
        QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary};
    TAnswerBound bound(std::chrono::seconds(5));
    for (const QString& held : texts) {
        for (QWidget* control : TextControlsHolding(held)) {
            QAccessibleTextInterface* text = TextOf(control);
            ASSERT_TRUE(text);
            const int n = text->characterCount();
            EXPECT_EQ(n, held.size());
            for (const int offset : {INT_MIN, -1, 0, n / 2, n, n + 1, INT_MAX}) {
                for (const QAccessible::TextBoundaryType boundary : boundaries) {
                    const std::string what = std::string(control->metaObject()->className()) +
                                             " with " + std::to_string(n) + " characters at " +
                                             std::to_string(offset) + ", boundary " +
                                             std::to_string(int(boundary));
                    int start = -2;
                    int end = -2;
                    for (const auto& call : {&QAccessibleTextInterface::textAtOffset,
                                             &QAccessibleTextInterface::textBeforeOffset,
                                             &QAccessibleTextInterface::textAfterOffset}) {
                        const QString answer = bound(
                            what, [&] { return (text->*call)(offset, boundary, &start, &end); });
                        if (start == -1) {
                            EXPECT_TRUE(answer.isEmpty()) << what;
                            EXPECT_EQ(end, -1) << what;
                        } else {
                            EXPECT_LE(0, start) << what;
                            EXPECT_LE(start, end) << what;
                            EXPECT_LE(end, n) << what;
                            EXPECT_EQ(answer, held.mid(start, end - start)) << what;
                        }
                    }
                }
            }
            EXPECT_EQ(bound("the text to the largest offset",
                            [&] { return text->text(INT_MIN, INT_MAX); }),
                      held);
            EXPECT_EQ(bound("the text to the end", [&] { return text->text(0, -1); }), held);
            bound("the rectangle of the largest offset",
                  [&] { return text->characterRect(INT_MAX); });
            bound("the offset at a point", [&] { return text->offsetAtPoint(QPoint(INT_MAX, 0)); });
            int start = -2;
            int end = -2;
            bound("the attributes at the largest offset",
                  [&] { return text->attributes(INT_MAX, &start, &end); });
            bound("a selection to the largest offset", [&] {
                text->setSelection(0, INT_MIN, INT_MAX);
                return 0;
            });
            bound("the caret at the largest offset", [&] {
                text->setCursorPosition(INT_MAX);
                return 0;
            });
            EXPECT_LE(text->cursorPosition(), n);
        }
    }
}

// The attributes of the text at an offset, by name, and the run they cover.
std::map<QString, QString> AttributesOf(QWidget* control, int offset, int* start, int* end) {
    std::map<QString, QString> named;
    const QString attributes = TextOf(control)->attributes(offset, start, end);
    for (const QString& attribute : attributes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = attribute.indexOf(QLatin1Char(':'));
        named[attribute.left(colon)] = attribute.mid(colon + 1);
    }
    return named;
}

TEST_F(TextReadingTest, TheTextsAttributesAreItsFontAndColourAsShown) {
    OpenLongQuestion();
    TFont changed = MsSansSerif(20, false, clRed);
    changed.Font.setItalic(true);
    changed.Font.setUnderline(true);
    changed.Font.setStrikeOut(true);
    struct TCase {
        const char* what;
        std::function<void()> change;
        QWidget* control;
        std::map<QString, QString> expected;
    };
    const TCase cases[] = {
        {"the question at start",
         [] {},
         Form3->Memo1,
         {{QStringLiteral("font-size"), QStringLiteral("12pt")},
          {QStringLiteral("font-weight"), QStringLiteral("bold")},
          {QStringLiteral("font-style"), QStringLiteral("normal")},
          {QStringLiteral("color"), QStringLiteral("rgb(0,0,255)")}}},
        {"the question in a red italic font, underlined and struck out",
         [&] { Form3->Memo1->SetFont(changed); },
         Form3->Memo1,
         {{QStringLiteral("font-size"), QStringLiteral("15pt")},
          {QStringLiteral("font-weight"), QStringLiteral("normal")},
          {QStringLiteral("font-style"), QStringLiteral("italic")},
          {QStringLiteral("text-underline-style"), QStringLiteral("solid")},
          {QStringLiteral("text-underline-type"), QStringLiteral("single")},
          {QStringLiteral("text-line-through-type"), QStringLiteral("single")},
          {QStringLiteral("color"), QStringLiteral("rgb(255,0,0)")}}},
        {"a field",
         [] { Form1->Edit2->setText(QStringLiteral("Вопрос")); },
         Form1->Edit2,
         {{QStringLiteral("font-size"), QStringLiteral("8pt")},
          {QStringLiteral("font-weight"), QStringLiteral("normal")},
          {QStringLiteral("font-style"), QStringLiteral("normal")},
          {QStringLiteral("color"), QStringLiteral("rgb(0,0,0)")}}},
    };
    for (const TCase& item : cases) {
        item.change();
        int start = -1;
        int end = -1;
        const std::map<QString, QString> named = AttributesOf(item.control, 2, &start, &end);
        std::map<QString, QString> expected = item.expected;
        expected[QStringLiteral("font-family")] =
            QLatin1Char('"') + QFontInfo(item.control->font()).family() + QLatin1Char('"');
        EXPECT_EQ(named, expected) << item.what;
        EXPECT_EQ(start, 0) << item.what;
        EXPECT_EQ(end, TextOf(item.control)->characterCount()) << item.what;
    }
}

} // namespace
