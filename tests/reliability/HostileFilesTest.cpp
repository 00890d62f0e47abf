// Every kind of file a user can point the runner at, opened through the real
// "Файл" → "Открыть тест" and the real open dialog: the message the error box
// shows (or none), the screen the runner is left at, and a good test taken to
// its grade right afterwards.

#include "FileAccess.h"
#include "platform/Ansi.h"
#include "runner/RunnerFixture.h"
#include "runner/Unit3.h"
#include "runtime/OddFiles.h"
#include "support/AddressSpaceLimit.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>

namespace {

// What is read here would make a reader that keeps what it should drop grow
// without end: such a fault meets a failing allocation at this limit instead.
const AddressSpaceLimit Limit(HostileTestAddressSpace);

// How the file reaches the reader.
enum class Way {
    // The file is written and its name typed into the dialog.
    Typed,
    // The file loads, and "----->" is pressed on its first question.
    TypedThenAnswered,
    // A folder's name is typed into the dialog.
    FolderTyped,
    // The file is chosen, and a folder takes its place before it is read.
    ReplacedByFolderAfterChoice,
    // The file may not be read.
    Unreadable,
    // The file is chosen, and removed before it is read.
    RemovedAfterChoice,
    // The name, made by the row's Make, is typed into the dialog.
    MadeAndTyped,
};

struct Row {
    const char* Name;
    Way How;
    std::function<std::string()> Bytes;
    // The error box's text; empty when no box may show.
    QString Message;
    QStringList Screen;
    // For MadeAndTyped: makes what is opened in the folder and returns its
    // name, or an empty name when this system cannot make it.
    std::function<std::filesystem::path(const std::filesystem::path& folder)> Make;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.Name;
}

const QStringList StartScreen = {"Image1"};
const QStringList HeaderOnlyScreen = {"Image1", "Panel1", "Label1", "Label2", "Label8"};
const QStringList QuestionScreen = {"Image1", "Button1", "Panel1",       "Label1",
                                    "Label2", "Label8",  "Memo1",        "Panel2",
                                    "Label4", "Label5",  "RadioButton1", "RadioButton2"};

QString NotAnInteger(const QString& text) {
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value.");
}

const QString CountRefused = QStringLiteral("Количество вопросов должно быть от 1 до 255.");
const QString AccessDenied = QStringLiteral("File access denied.");

std::string HighBytes() {
    std::string bytes;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

constexpr std::size_t TenMegabytes = 10 * 1024 * 1024;

std::string Text(const char* bytes) {
    return bytes;
}

const Row Rows[] = {
    {"Empty", Way::Typed, [] { return Text(""); }, NotAnInteger(""), StartScreen},
    {"OneByte", Way::Typed, [] { return Text("7"); }, NotAnInteger(""), StartScreen},
    {"OnlyCarriageReturns", Way::Typed, [] { return std::string(1000, '\r'); }, NotAnInteger(""),
     StartScreen},
    {"OnlyLineFeeds", Way::Typed, [] { return std::string(1000, '\n'); }, NotAnInteger(""),
     StartScreen},
    {"NulBytesInTheHeader", Way::Typed, [] { return std::string("\0\0\0\0\r\n2\r\n", 8); },
     NotAnInteger(QString(4, QChar(0))), StartScreen},
    {"NulBytesInTheTexts", Way::Typed,
     [] { return std::string("1\r\n2\r\nQ\0\r\n\0A\r\nB\0B\r\n1\r\n", 21); }, QString(),
     QuestionScreen},
    {"HighBytesInTheHeader", Way::Typed, [] { return HighBytes() + "\r\n2\r\n"; },
     NotAnInteger(FromAnsi(HighBytes())), StartScreen},
    {"HighBytesInTheTexts", Way::Typed,
     [] {
         return "1\r\n2\r\n" + HighBytes() + "\r\n" + HighBytes() + "\r\n" + HighBytes() +
                "\r\n2\r\n";
     },
     QString(), QuestionScreen},
    {"TenMegabyteCountLine", Way::Typed,
     [] { return std::string(TenMegabytes, '9') + "\r\n2\r\n"; },
     NotAnInteger(QString(255, QLatin1Char('9'))), StartScreen},
    {"TenMegabyteQuestionLine", Way::Typed,
     [] { return "1\r\n2\r\n" + std::string(TenMegabytes, 'x') + "\r\nA\r\nB\r\n1\r\n"; },
     QString(), QuestionScreen},
    {"LargestCount", Way::Typed, [] { return Text("2147483647\r\n2\r\nQ\r\nA\r\nB\r\n1\r\n"); },
     CountRefused, StartScreen},
    {"CountMinusOne", Way::Typed, [] { return Text("-1\r\n2\r\n"); }, CountRefused, StartScreen},
    {"CountZero", Way::Typed, [] { return Text("0\r\n3\r\n"); }, CountRefused, StartScreen},
    {"Count256", Way::Typed, [] { return MakeTest(256, 2, 1); }, CountRefused, StartScreen},
    {"CountAllBitsHexadecimal", Way::Typed, [] { return Text("$FFFFFFFF\r\n4\r\n"); }, CountRefused,
     StartScreen},
    {"VariantsZero", Way::Typed, [] { return Text("3\r\n0\r\n"); }, QString(), HeaderOnlyScreen},
    {"VariantsOne", Way::Typed, [] { return Text("3\r\n1\r\nQ\r\nA\r\n1\r\n"); }, QString(),
     HeaderOnlyScreen},
    {"VariantsFive", Way::Typed, [] { return Text("3\r\n5\r\n"); }, QString(), HeaderOnlyScreen},
    {"VariantsMinusThree", Way::Typed, [] { return Text("3\r\n-3\r\n"); }, QString(),
     HeaderOnlyScreen},
    {"ShorterThanItsHeader", Way::Typed, [] { return Text("3\r\n2\r\nQ1\r\nA\r\n"); }, QString(),
     QuestionScreen},
    {"MissingCorrectAnswerLine", Way::TypedThenAnswered,
     [] { return Text("1\r\n2\r\nQ\r\nA\r\nB\r\n"); }, NotAnInteger(""), QuestionScreen},
    {"FolderTyped", Way::FolderTyped, {}, QString(), StartScreen},
    {"FolderInPlaceOfTheChosenFile", Way::ReplacedByFolderAfterChoice,
     [] { return MakeTest(1, 2, 1); }, QStringLiteral("File access denied."), StartScreen},
    {"WithoutReadPermission", Way::Unreadable, [] { return MakeTest(1, 2, 1); },
     QStringLiteral("File access denied."), StartScreen},
    {"RemovedBetweenTheDialogAndTheRead", Way::RemovedAfterChoice, [] { return MakeTest(1, 2, 1); },
     QStringLiteral("File not found."), StartScreen},
    {"NamedPipeWithoutWriter",
     Way::MadeAndTyped,
     {},
     AccessDenied,
     StartScreen,
     [](const std::filesystem::path& folder) { return MakeNamedPipe(folder / "pipe.zet"); }},
    {"EndlessZeros",
     Way::MadeAndTyped,
     {},
     AccessDenied,
     StartScreen,
     [](const std::filesystem::path&) { return std::filesystem::path("/dev/zero"); }},
    {"Socket",
     Way::MadeAndTyped,
     {},
     AccessDenied,
     StartScreen,
     [](const std::filesystem::path& folder) { return MakeSocket(folder / "socket.zet"); }},
    {"SixtyFourGigabyteHole",
     Way::MadeAndTyped,
     {},
     NotAnInteger(QString(255, QChar(0))),
     StartScreen,
     [](const std::filesystem::path& folder) {
         return MakeSparseFile(folder / "hole.zet", SixtyFourGigabytes, "", "");
     }},
    {"SixtyFourGigabyteQuestionMostlyHole",
     Way::MadeAndTyped,
     {},
     QString(),
     QuestionScreen,
     [](const std::filesystem::path& folder) {
         return MakeSparseFile(folder / "sparse.zet", SixtyFourGigabytes, "1\r\n2\r\nQ",
                               "x\r\nA\r\nB\r\n1\r\n");
     }},
};

class HostileFiles : public RunnerTest, public ::testing::WithParamInterface<Row> {
protected:
    // Chooses "Открыть тест" and lets `answer` deal with the open dialog;
    // returns the record of the error box that follows, if one does.
    std::shared_ptr<ModalRecord> Open(std::function<void(QFileDialog*)> answer) {
        return ChooseOpenTest(ExpectModal(
            [answer](QWidget* modal) {
                auto* fileDialog = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(fileDialog, nullptr);
                answer(fileDialog);
            },
            "QFileDialog"));
    }

    // Types the name into the dialog's name field and presses Enter, as a
    // user does.
    static void TypeName(QFileDialog* dialog, const QString& name) {
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Opens the file through the dialog in the way of the row.
    std::shared_ptr<ModalRecord> OpenHostile(const Row& row) {
        const QString path = folder_.filePath(QStringLiteral("hostile.zet"));
        switch (row.How) {
        case Way::Typed:
        case Way::TypedThenAnswered:
            WriteTestFile(QStringLiteral("hostile.zet"), row.Bytes());
            return OpenTest(path);
        case Way::FolderTyped: {
            const QString folder = folder_.filePath(QStringLiteral("tests"));
            EXPECT_TRUE(QDir().mkdir(folder));
            return Open([folder](QFileDialog* dialog) {
                TypeName(dialog, folder);
                // The dialog opens the folder instead of taking it as the file.
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath());
                dialog->reject();
            });
        }
        case Way::ReplacedByFolderAfterChoice:
            WriteTestFile(QStringLiteral("hostile.zet"), row.Bytes());
            return Open([path](QFileDialog* dialog) {
                // The runner keeps its dialog: the good test opened afterwards
                // must find it as it was.
                QObject::connect(
                    dialog, &QFileDialog::fileSelected, dialog,
                    [path] {
                        EXPECT_TRUE(QFile::remove(path));
                        EXPECT_TRUE(QDir().mkdir(path));
                    },
                    Qt::SingleShotConnection);
                TypeName(dialog, path);
            });
        case Way::Unreadable: {
            WriteTestFile(QStringLiteral("hostile.zet"), row.Bytes());
            EXPECT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
            // The folder may be listed by anybody; only the file is closed.
            EXPECT_TRUE(QFile::setPermissions(folder_.path(),
                                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
            OrdinaryUserFileAccess ordinaryUser;
            if (!ReadingIsRefused(ToPath(path))) {
                return nullptr;
            }
            return OpenTest(path);
        }
        case Way::MadeAndTyped: {
            const std::filesystem::path made = row.Make(ToPath(folder_.path()));
            if (made.empty()) {
                return nullptr;
            }
            return OpenTest(QString::fromStdString(made.string()));
        }
        case Way::RemovedAfterChoice:
            WriteTestFile(QStringLiteral("hostile.zet"), row.Bytes());
            return Open([path](QFileDialog* dialog) {
                QObject::connect(
                    dialog, &QFileDialog::fileSelected, dialog,
                    [path] { EXPECT_TRUE(QFile::remove(path)); }, Qt::SingleShotConnection);
                TypeName(dialog, path);
            });
        }
        return nullptr;
    }

    static QStringList Sorted(QStringList names) {
        names.sort();
        return names;
    }
};

TEST_P(HostileFiles, ShowTheirMessageLeaveTheRunnerUsableAndAGoodTestRunsAfterwards) {
    const Row& row = GetParam();
    auto errorBox = OpenHostile(row);
    if (!errorBox) {
        GTEST_SKIP() << "this system cannot make the file, or lets this user read a file "
                        "without read permission";
    }

    if (row.How == Way::TypedThenAnswered) {
        EXPECT_FALSE(errorBox->Seen) << errorBox->Text.toStdString();
        errorBox = ExpectMessageBox();
        Answer(1);
    }
    if (row.Message.isEmpty()) {
        EXPECT_FALSE(errorBox->Seen) << errorBox->Text.toStdString();
    } else {
        ASSERT_TRUE(WaitUntil([errorBox] { return errorBox->Seen; }));
        EXPECT_EQ(errorBox->Text, row.Message);
        EXPECT_EQ(errorBox->Title, QStringLiteral("Zet"));
        EXPECT_EQ(errorBox->Icon, QMessageBox::Critical);
    }
    EXPECT_EQ(Sorted(VisibleControls()), Sorted(row.Screen));
    if (row.Screen == StartScreen) {
        EXPECT_EQ(Form3->TestRunning, 0);
        EXPECT_EQ(Form3->AskedCount, 0);
    }
    if (row.Screen == HeaderOnlyScreen) {
        EXPECT_EQ(Form3->Label8->text(), QStringLiteral("0"));
        EXPECT_EQ(Form3->TestRunning, 1);
    }

    const QString good = WriteTestFile(QStringLiteral("good.zet"), MakeTest(2, 3, 2));
    auto goodBox = OpenTest(good);
    EXPECT_FALSE(goodBox->Seen) << goodBox->Text.toStdString();
    EXPECT_EQ(Form3->Label1->text(), QStringLiteral("Количество вопросов: 2"));
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("ВОПРОС  1"));
    EXPECT_EQ(Form3->Memo1->Text(), QStringLiteral("Вопрос 1"));
    Answer(2);
    Answer(2);
    EXPECT_EQ(Form3->Label10->text(), QStringLiteral("Количество правильных ответов: 2"));
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 5"));
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileFiles, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.Name);
                         });

// What the question screen shows of texts no editor writes.
TEST_F(RunnerTest, HighBytesAndLongLinesAreShownAsTheReaderKeepsThem) {
    std::string high;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        high.push_back(static_cast<char>(byte));
    }
    OpenTest(WriteTestFile(QStringLiteral("texts.zet"), "1\r\n2\r\n" +
                                                            std::string(TenMegabytes, 'x') +
                                                            "\r\n" + high + "\r\nB\r\n1\r\n"));
    EXPECT_EQ(Form3->Memo1->Text(), QString(255, QLatin1Char('x')));
    EXPECT_EQ(Form3->Label4->text(), FromAnsi(high));
    EXPECT_EQ(Form3->Label5->text(), QStringLiteral("B"));
}

} // namespace
