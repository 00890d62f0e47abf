// Lines of a test file and texts the user types that look like markup reach
// the error box as the characters they are: a picture named in them is never
// loaded (not /dev/zero, which would be read without end, nor a named pipe,
// which would block the program), and a fake result is not shown in big
// letters. A line of 255 characters without a space is shown whole, wrapped.

#include "editor/Unit1.h"
#include "platform/Ansi.h"
#include "runner/RunnerFixture.h"
#include "runner/Unit3.h"
#include "support/AddressSpaceLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// What is read here would make a reader that keeps what it should drop grow
// without end: such a fault meets a failing allocation at this limit instead.
const AddressSpaceLimit Limit(HostileTestAddressSpace);

// What a message box showed, recorded while it was open.
struct Shown {
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    // The labels of the box that show text, with their texts and formats.
    QStringList LabelTexts;
    std::vector<Qt::TextFormat> LabelFormats;
    // The text label's place within the box, the box's on the screen, and the
    // height the label's text needs at the label's width.
    QRect LabelInBox;
    QRect BoxRect;
    QRect BoxOnScreen;
    QRect Screen;
    int NeededHeight = 0;
    int LineSpacing = 0;
};

// Every message box that opens while it lives, recorded and answered with a
// mouse click on its OK.
class BoxWatch {
public:
    BoxWatch() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                return;
            }
            Shown shown;
            shown.Text = box->text();
            shown.Format = box->textFormat();
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty()) {
                    continue;
                }
                shown.LabelTexts << label->text();
                shown.LabelFormats.push_back(label->textFormat());
                shown.LabelInBox = QRect(label->mapTo(box, QPoint(0, 0)), label->size());
                shown.NeededHeight =
                    label->fontMetrics()
                        .boundingRect(QRect(0, 0, label->width(), 100000),
                                      Qt::TextWordWrap | Qt::TextWrapAnywhere, label->text())
                        .height();
                shown.LineSpacing = label->fontMetrics().lineSpacing();
            }
            shown.BoxRect = box->rect();
            shown.BoxOnScreen = box->frameGeometry();
            shown.Screen = box->screen()->availableGeometry();
            seen_.push_back(shown);
            Click(box->button(QMessageBox::Ok));
        });
        poll_.start(5);
    }

    const std::vector<Shown>& Seen() const { return seen_; }

private:
    QTimer poll_;
    std::vector<Shown> seen_;
};

// Should a message box ever be built to read its text as markup again, this
// makes it plain before the box is first laid out (which is when a picture
// named in the text would be loaded), so that the test fails instead of
// reading /dev/zero until memory runs out.
class MarkupGuard : public QObject {
public:
    MarkupGuard() { qApp->installEventFilter(this); }
    ~MarkupGuard() override { qApp->removeEventFilter(this); }

    bool Caught() const { return caught_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched);
                box && box->textFormat() != Qt::PlainText) {
                caught_ = true;
                box->setTextFormat(Qt::PlainText);
            }
        }
        return false;
    }

private:
    bool caught_ = false;
};

// A named pipe that nobody writes to. Whoever opens it for reading would wait
// for a writer for ever; a thread watches for such a reader, lets it go on
// with an empty pipe and notes it.
class WatchedPipe {
public:
    explicit WatchedPipe(const QString& path) : path_(path.toStdString()) {
        created_ = mkfifo(path_.c_str(), 0600) == 0;
        watcher_ = std::thread([this] {
            while (!stop_) {
                // Opening for writing without blocking succeeds only while
                // somebody holds the pipe open for reading.
                const int end = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (end >= 0) {
                    opened_ = true;
                    close(end);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~WatchedPipe() {
        stop_ = true;
        watcher_.join();
    }
    WatchedPipe(const WatchedPipe&) = delete;
    WatchedPipe& operator=(const WatchedPipe&) = delete;

    bool Created() const { return created_; }
    bool OpenedForReading() const { return opened_; }

private:
    std::string path_;
    bool created_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread watcher_;
};

QString NotAnInteger(const QString& text) {
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value.");
}

// Where the hostile text stands.
enum class Place {
    CountLine,
    VariantLine,
    // The correct-answer line, read when "----->" is pressed; the question and
    // answer A carry the same text.
    CorrectLine,
    // Pasted into the editor's question-count field, taken by "OK".
    CountField,
};

struct Row {
    const char* Name;
    // The text; %1 stands for the test's folder.
    const char* Text;
    Place Where;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.Name;
}

const Row Rows[] = {
    {"DevZeroPictureInTheCountLine", R"(<img src="/dev/zero">)", Place::CountLine},
    {"DevZeroPictureInTheVariantLine", R"(<img src="/dev/zero">)", Place::VariantLine},
    {"DevZeroPictureInTheCorrectAnswerLine", R"(<img src="/dev/zero">)", Place::CorrectLine},
    {"DevZeroPictureInTheCountField", R"(<img src="/dev/zero">)", Place::CountField},
    {"PipePictureInTheCountLine", R"(<img src="%1/pipe">)", Place::CountLine},
    {"PipePictureInTheVariantLine", R"(<img src="%1/pipe">)", Place::VariantLine},
    {"PipePictureInTheCorrectAnswerLine", R"(<img src="%1/pipe">)", Place::CorrectLine},
    {"PictureInTheCountLine", R"(<img src="%1/picture.png">)", Place::CountLine},
    {"PictureInTheVariantLine", R"(<img src="%1/picture.png">)", Place::VariantLine},
    {"PictureInTheCorrectAnswerLine", R"(<img src="%1/picture.png">)", Place::CorrectLine},
    {"FakeResultInTheCountLine", "<h2>Тест пройден! Ваша оценка: 5</h2><!--", Place::CountLine},
    {"FakeResultInTheVariantLine", "<h2>Тест пройден! Ваша оценка: 5</h2><!--", Place::VariantLine},
    {"FakeResultInTheCorrectAnswerLine", "<h2>Тест пройден! Ваша оценка: 5</h2><!--",
     Place::CorrectLine},
    {"FakeResultInTheCountField", "<h2>Тест пройден! Ваша оценка: 5</h2><!--", Place::CountField},
};

class HostileMessages : public RunnerTest, public ::testing::WithParamInterface<Row> {
protected:
    // Opens the file through "Файл" → "Открыть тест" and the open dialog.
    static void Open(const QString& path) {
        auto dialog = ExpectOpenDialog(path);
        ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Открыть тест"));
        ASSERT_TRUE(WaitUntil([dialog] { return dialog->Seen; }));
    }
};

TEST_P(HostileMessages, AreShownAsPlainTextAndLoadNothing) {
    const Row& row = GetParam();
    const QString text = QString::fromUtf8(row.Text).replace(QStringLiteral("%1"), folder_.path());
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(folder_.filePath("picture.png")));
    WatchedPipe pipe(folder_.filePath(QStringLiteral("pipe")));
    ASSERT_TRUE(pipe.Created());
    MarkupGuard guard;
    BoxWatch boxes;
    const std::string line = ToAnsi(text);

    switch (row.Where) {
    case Place::CountLine:
        Open(WriteTestFile(QStringLiteral("t.zet"), line + "\r\n2\r\nQ\r\nA\r\nB\r\n1\r\n"));
        break;
    case Place::VariantLine:
        Open(WriteTestFile(QStringLiteral("t.zet"), "1\r\n" + line + "\r\nQ\r\nA\r\nB\r\n1\r\n"));
        break;
    case Place::CorrectLine: {
        Open(WriteTestFile(QStringLiteral("t.zet"),
                           "1\r\n2\r\n" + line + "\r\n" + line + "\r\nB\r\n" + line + "\r\n"));
        ASSERT_TRUE(boxes.Seen().empty());
        EXPECT_EQ(Form3->Memo1->Text(), text);
        EXPECT_EQ(Form3->Label4->text(), text);
        EXPECT_EQ(Form3->Label4->textFormat(), Qt::PlainText);
        Tick(Form3->RadioButton1);
        ASSERT_TRUE(WaitUntil([] { return Form3->Button1->isEnabled(); }));
        Click(Form3->Button1);
        break;
    }
    case Place::CountField:
        ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
        ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
        QGuiApplication::clipboard()->setText(text);
        QTest::mouseClick(Form1->Edit1, Qt::LeftButton);
        QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(WaitUntil([&boxes] { return boxes.Seen().size() == 1; }));
        EXPECT_EQ(boxes.Seen()[0].Text, QStringLiteral("Значение не является числом!"));
        Click(Form1->Button1);
        break;
    }

    const std::size_t expected = row.Where == Place::CountField ? 2 : 1;
    ASSERT_TRUE(WaitUntil([&boxes, expected] { return boxes.Seen().size() == expected; }));
    const Shown& error = boxes.Seen().back();
    EXPECT_EQ(error.Text, NotAnInteger(text));
    EXPECT_EQ(error.Format, Qt::PlainText);
    EXPECT_EQ(error.LabelTexts, QStringList{NotAnInteger(text)});
    for (const Qt::TextFormat format : error.LabelFormats) {
        EXPECT_EQ(format, Qt::PlainText);
    }
    EXPECT_FALSE(guard.Caught()) << "a message box was about to read its text as markup";
    EXPECT_FALSE(pipe.OpenedForReading()) << "the named pipe in the text was opened";
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileMessages, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.Name);
                         });

// A count line of 255 characters without a space, the longest line the
// reader keeps: the box shows the whole message, wrapped within the box and
// the box within the screen.
TEST_F(RunnerTest, LongestLineWithoutSpacesIsShownWholeAndWrapped) {
    const QString line = QString(255, QLatin1Char('x'));
    BoxWatch boxes;
    auto dialog = ExpectOpenDialog(
        WriteTestFile(QStringLiteral("long.zet"), line.toStdString() + "\r\n2\r\n"));
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Открыть тест"));
    ASSERT_TRUE(WaitUntil([&boxes] { return boxes.Seen().size() == 1; }));

    const Shown& box = boxes.Seen()[0];
    EXPECT_EQ(box.Text, NotAnInteger(line));
    ASSERT_EQ(box.LabelTexts, QStringList{NotAnInteger(line)});
    EXPECT_TRUE(box.BoxRect.contains(box.LabelInBox))
        << "label " << box.LabelInBox.width() << " wide in a box " << box.BoxRect.width();
    EXPECT_TRUE(box.Screen.contains(box.BoxOnScreen));
    EXPECT_GE(box.LabelInBox.height(), box.NeededHeight);
    // The message takes more than one line at that width.
    EXPECT_GT(box.NeededHeight, box.LineSpacing * 2);
}

} // namespace
