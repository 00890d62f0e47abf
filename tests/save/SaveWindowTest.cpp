#include "SaveFixture.h"

#include "editor/Unit1.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>
#include <unistd.h>

namespace {

using SaveWindowTest = SaveTest;

// --- The window ------------------------------------------------------------

TEST_F(SaveWindowTest, WindowHasItsCaptionSizeColourAndABareTitleBar) {
    EXPECT_FALSE(Form2->isVisible()) << "hidden until the editor's final \"OK\"";
    Form2->Show();
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Сохранение"));
    EXPECT_EQ(Form2->Client()->size(), QSize(282, 114));
    // Equal smallest and largest sizes are what keeps the window from being resized.
    EXPECT_EQ(Form2->minimumSize(), Form2->maximumSize()) << "the window must not be resizable";
    EXPECT_EQ(Form2->Color(), clWhite);
    const Qt::WindowFlags flags = Form2->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(SaveWindowTest, ControlsLieAtTheirPlacesWithTheirTexts) {
    EXPECT_EQ(Form2->Label1->parentWidget(), Form2->Client());
    EXPECT_EQ(Form2->Label1->pos(), QPoint(40, 16));
    EXPECT_EQ(Form2->Label1->text(), QStringLiteral("Введите имя файла:"));
    EXPECT_EQ(FontOf(Form2->Label1).Font, MsSansSerif(19).Font);

    EXPECT_EQ(Form2->Edit1->geometry(), QRect(72, 48, 121, 21));
    EXPECT_TRUE(Form2->Edit1->text().isEmpty());
    // 32767 is the default of QLineEdit.
    EXPECT_EQ(Form2->Edit1->maxLength(), 32767) << "no limit of its own";

    EXPECT_EQ(Form2->Button1->geometry(), QRect(96, 80, 75, 25));
    EXPECT_EQ(Form2->Button1->text(), QStringLiteral("Cохранить"));
    // The Latin and the Cyrillic letter look alike on screen, so a retyped caption could differ
    // without anyone seeing it.
    EXPECT_EQ(Form2->Button1->text().at(0), QLatin1Char('C')) << "the first letter is Latin";
    EXPECT_FALSE(Form2->Button1->isDefault());
    for (QWidget* control :
         std::initializer_list<QWidget*>{Form2->Label1, Form2->Edit1, Form2->Button1}) {
        // Asks for isHidden because the window is not shown in this test, and isVisible would be
        // false for every control in it.
        EXPECT_FALSE(control->isHidden());
    }
}

TEST_F(SaveWindowTest, TabGoesFromTheFieldToTheButton) {
    // A window remembers its focus widget even when it is not the active one, so the order can be
    // checked without showing it.
    Form2->Edit1->setFocus();
    EXPECT_EQ(Form2->focusWidget(), Form2->Edit1);
    QTest::keyClick(Form2->Edit1, Qt::Key_Tab);
    EXPECT_EQ(Form2->focusWidget(), Form2->Button1);
    QTest::keyClick(Form2->Button1, Qt::Key_Tab);
    EXPECT_EQ(Form2->focusWidget(), Form2->Edit1);
}

TEST_F(SaveWindowTest, LabelShowsTheWindowsColour) {
    // A colour other than the window's usual white, so that a label painting a background of its
    // own would stand out.
    Form2->SetColor(clYellow);
    const QImage picture = Form2->Client()->grab().toImage();
    // Around the letters the label shows what lies under it.
    const QRect label = Form2->Label1->geometry();
    int yellow = 0;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            yellow += picture.pixelColor(x, y) == QColor(Qt::yellow) ? 1 : 0;
        }
    }
    // Half the area is enough: the letters cover the rest, and how much they cover depends on the
    // font.
    EXPECT_GT(yellow, label.width() * label.height() / 2);
}

// --- Saving ------------------------------------------------------------------

TEST_F(SaveWindowTest, SavingWritesTheTestAndSwitchesFromTheEditorToTheRunner) {
    PrepareDraft();
    Click(Form1->Button4);
    ASSERT_TRUE(Form2->isVisible());
    // The editor stays on screen behind the save window until the save is made.
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form3->isVisible());

    MessageBoxes boxes;
    SaveAs(QStringLiteral("quiz"));
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(Entries(), QStringList{"quiz.zet"});
    EXPECT_EQ(Read("quiz.zet"), DraftFile());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_TRUE(Form3->Image1->isVisibleTo(Form3)) << "the runner's screen is as it was";

    // The editor keeps its test and its screen.
    EXPECT_EQ(Form1->DraftQuestionCount, 2);
    // Saving does not clear the draft, which is why the same test can be saved again later.
    EXPECT_EQ(Form1->DraftVariantCount, 2);
    EXPECT_EQ(Form1->DraftIndex, 2);
}

// A name as typed and the path expected below the test's folder, both in UTF-8.
struct NameCase {
    const char* typed;
    const char* saved;
};

// The parameter comes from WithParamInterface because SaveTest already is a gtest fixture;
// TestWithParam would bring in a second Test base.
class SavedNameTest : public SaveTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SavedNameTest, ExtensionIsAlwaysAppendedToTheNameAsTyped) {
    // Needed by the "sub/quiz" case alone: saving does not create folders, and a missing one is an
    // error.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("sub")));
    PrepareDraft();
    Form1->Button4Click();
    SaveAs(QString::fromUtf8(GetParam().typed));
    const QString saved = QString::fromUtf8(GetParam().saved);
    ASSERT_TRUE(QFile::exists(folder_.filePath(saved))) << GetParam().saved;
    EXPECT_EQ(Read(saved), DraftFile());
    EXPECT_FALSE(Form2->isVisible());
}

// The name is neither trimmed nor searched for an extension: "quiz.zet" becomes "quiz.zet.zet",
// the blanks around " quiz " stay, and an empty name leaves just ".zet".
INSTANTIATE_TEST_SUITE_P(Names, SavedNameTest,
                         ::testing::Values(NameCase{"quiz.zet", "quiz.zet.zet"},
                                           NameCase{"", ".zet"}, NameCase{" quiz ", " quiz .zet"},
                                           NameCase{"sub/quiz", "sub/quiz.zet"},
                                           NameCase{"история", "история.zet"}));

TEST_F(SaveWindowTest, AbsoluteNameIsUsedAsTyped) {
    QTemporaryDir elsewhere;
    PrepareDraft();
    Form1->Button4Click();
    SaveAs(elsewhere.filePath(QStringLiteral("quiz")));
    QFile file(elsewhere.filePath(QStringLiteral("quiz.zet")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), DraftFile());
    // The current folder stays empty, so the absolute path was not joined to it.
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(SaveWindowTest, ExistingTestIsReplacedWithoutAQuestion) {
    // A test with other counts and texts, so that leftover old bytes would show in the comparison.
    Write("quiz.zet", "1\r\n2\r\nold\r\na\r\nb\r\n1\r\n");
    PrepareDraft();
    Form1->Button4Click();
    MessageBoxes boxes;
    SaveAs(QStringLiteral("quiz"));
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(Read("quiz.zet"), DraftFile());
    EXPECT_EQ(Entries(), QStringList{"quiz.zet"});
}

TEST_F(SaveWindowTest, ReopenedSaveWindowShowsTheNameAndSavesTheSameTestAgain) {
    PrepareDraft();
    Form1->Button4Click();
    SaveAs(QStringLiteral("quiz"));
    ASSERT_FALSE(Form2->isVisible());
    // Removed so that the file read at the end can only come from the second save.
    QFile::remove(folder_.filePath(QStringLiteral("quiz.zet")));

    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    Form1->Button4Click();
    ASSERT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("quiz"));
    // Pressed without typing, to save under the name the field has kept.
    Click(Form2->Button1);
    EXPECT_EQ(Read("quiz.zet"), DraftFile());
    EXPECT_FALSE(Form2->isVisible());
}

TEST_F(SaveWindowTest, SaveAfterTheEditorWasResetWritesTheResetCounts) {
    PrepareDraft();
    Form1->Button4Click();
    // "Выход" is chosen while the save window is open; it resets the editor but leaves that window
    // on screen.
    ChooseMenu(Form1->Menu(), QStringLiteral("Файл"), QStringLiteral("Выход"));
    ASSERT_TRUE(WaitUntil([] { return Form3->isVisible(); }));
    ASSERT_TRUE(Form2->isVisible());
    SaveAs(QStringLiteral("quiz"));
    // The file is made from the editor's variables as they are when the button is pressed, not
    // from a copy taken when the window opened. After the reset only the line with the count 0 is
    // left.
    EXPECT_EQ(Read("quiz.zet"), "0\r\n");
}

// --- Failures ----------------------------------------------------------------

// The windows as they were when "Cохранить" was pressed.
void ExpectWindowsUnchanged() {
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_FALSE(Form3->isVisible());
}

void ExpectOneError(const MessageBoxes& boxes, const QString& text) {
    // Fatal, because the lines below index the first box.
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].Title, Application().Title());
    EXPECT_EQ(boxes.Seen()[0].Text, text);
    EXPECT_EQ(boxes.Seen()[0].Icon, QMessageBox::Critical);
}

TEST_F(SaveWindowTest, NameInAMissingFolderFailsAtOnceAndNothingElseHappens) {
    PrepareDraft();
    Form1->Button4Click();
    MessageBoxes boxes;
    SaveAs(QStringLiteral("nosuch/quiz"));
    ExpectOneError(boxes, QStringLiteral("Invalid filename."));
    ExpectWindowsUnchanged();
    // The typed name is kept after the error, so the user can correct it.
    EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("nosuch/quiz"));
    EXPECT_TRUE(Entries().isEmpty());

    // The name corrected, the same window saves.
    SaveAs(QStringLiteral("quiz"));
    EXPECT_EQ(Read("quiz.zet"), DraftFile());
    EXPECT_FALSE(Form2->isVisible());
}

// A zero character pasted into the name ends it for the system, which would
// then replace the unrelated file "quiz": the name is refused instead.
TEST_F(SaveWindowTest, NameWithAZeroCharacterPastedIsRefused) {
    Write(QStringLiteral("quiz"), "unrelated");
    PrepareDraft();
    Form1->Button4Click();
    MessageBoxes boxes;
    const QString name = QStringLiteral("quiz") + QChar(0) + QStringLiteral("evil");
    Form2->Edit1->clear();
    QTest::mouseClick(Form2->Edit1, Qt::LeftButton, Qt::NoModifier, Form2->Edit1->rect().center());
    QGuiApplication::clipboard()->setText(name);
    QTest::keyClick(Form2->Edit1, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Form2->Edit1->text(), name);
    Click(Form2->Button1);
    ExpectOneError(boxes, QStringLiteral("Invalid filename."));
    ExpectWindowsUnchanged();
    EXPECT_EQ(Read(QStringLiteral("quiz")), "unrelated");
    EXPECT_EQ(Entries(), QStringList{"quiz"});
}

TEST_F(SaveWindowTest, FolderWithoutWriteAccessIsRefused) {
    // Permission bits do not stop the superuser, so the save would succeed and the test would fail
    // for no reason.
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write into any folder";
    }
    const QString locked = folder_.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    // Reading and entering stay allowed; only creating a file inside is refused.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    PrepareDraft();
    Form1->Button4Click();
    MessageBoxes boxes;
    SaveAs(QStringLiteral("locked/quiz"));
    // Given back before any expectation runs, so that the temporary folder can be removed however
    // the checks turn out.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ExpectOneError(boxes, QStringLiteral("File access denied."));
    ExpectWindowsUnchanged();
    EXPECT_TRUE(Entries(QStringLiteral("locked")).isEmpty());
}

TEST_F(SaveWindowTest, FailedWriteLeavesTheOldTestAndTheSaveWindowOpen) {
    const std::string old = "1\r\n2\r\nold\r\na\r\nb\r\n1\r\n";
    Write("quiz.zet", old);
    PrepareDraft();
    Form1->Button4Click();
    // The file is created; the writing refuses a count the bank cannot hold.
    Form1->DraftQuestionCount = 256;
    // Both counts are changed after the save window has opened, which works because the save reads
    // them when the button is pressed. 256 is one more than the bank's 255 slots.
    Form1->DraftVariantCount = 3;
    MessageBoxes boxes;
    SaveAs(QStringLiteral("quiz"));
    ExpectOneError(boxes, QStringLiteral("Количество вопросов должно быть от 1 до 255."));
    // The old test survives byte for byte, although the failure came only after writing had begun.
    EXPECT_EQ(Read("quiz.zet"), old);
    EXPECT_EQ(Entries(), QStringList{"quiz.zet"}) << "no partial file left behind";
    // Unlike a name that cannot be opened, a failure during writing comes when the windows have
    // already switched: the editor is gone and the runner is shown, while the save window stays
    // for another try.
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_TRUE(Form2->isVisible());

    // The failed file was closed: the next save under the name goes through.
    Form1->DraftQuestionCount = 2;
    Form1->DraftVariantCount = 2;
    // The name "quiz" is still in the field, so the button alone repeats the save.
    Click(Form2->Button1);
    EXPECT_EQ(Read("quiz.zet"), DraftFile());
    EXPECT_EQ(Entries(), QStringList{"quiz.zet"});
    EXPECT_FALSE(Form2->isVisible());
}

} // namespace
