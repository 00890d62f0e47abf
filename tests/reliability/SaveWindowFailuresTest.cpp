// Save failures through the real save window: the name typed into its field
// and "Cохранить" pressed with the mouse. For each failure: the message of the
// error box, which windows are left shown, the earlier file of that name
// intact and nothing else left in its folder.

#include "FileAccess.h"
#include "editor/Unit1.h"
#include "platform/Ansi.h"
#include "runner/Unit3.h"
#include "runtime/TemporaryFolder.h"
#include "save/Unit2.h"
#include "support/GuiTest.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

const std::string EarlierTest = "1\r\n2\r\nQ\r\nA\r\nB\r\n2\r\n";

struct Windows {
    bool Editor;
    bool Save;
    bool Runner;
    friend bool operator==(const Windows&, const Windows&) = default;
};

void PrintTo(const Windows& windows, std::ostream* out) {
    *out << "editor " << (windows.Editor ? "shown" : "hidden") << ", save window "
         << (windows.Save ? "shown" : "hidden") << ", runner "
         << (windows.Runner ? "shown" : "hidden");
}

Windows Shown() {
    return {Form1->isVisible(), Form2->isVisible(), Form3->isVisible()};
}

class SaveWindowFailures : public ZetTest {
protected:
    // The editor shown from the runner, holding a finished test of `count`
    // questions with four answers of 255 bytes each, and its final "OK"
    // pressed: the save window is open beside it.
    void OpenSaveWindow(int count) {
        ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
        ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
        Form1->DraftQuestionCount = count;
        Form1->DraftVariantCount = 4;
        const Column texts[] = {Column::Question, Column::Answer1, Column::Answer2, Column::Answer3,
                                Column::Answer4};
        for (int slot = 1; slot <= count; ++slot) {
            for (const Column column : texts) {
                Form1->DraftBank.Store(column, slot,
                                       std::string(255, static_cast<char>('a' + slot % 26)));
            }
            Form1->DraftBank.Store(Column::Correct, slot, "1");
        }
        Form1->Button4Click();
        ASSERT_TRUE(WaitUntil([] { return Form2->isVisible(); }));
    }

    // Types the name (without ".zet") into the empty field, presses
    // "Cохранить" and returns the error box that follows, if one does.
    static std::shared_ptr<ModalRecord> Save(const std::filesystem::path& name) {
        Form2->Edit1->clear();
        QTest::mouseClick(Form2->Edit1, Qt::LeftButton, Qt::NoModifier,
                          Form2->Edit1->rect().center());
        TypeText(Form2->Edit1, QString::fromStdString(name.string()));
        auto errorBox = ExpectMessageBox();
        Click(Form2->Button1);
        EXPECT_TRUE(WaitUntil([] { return !QApplication::activeModalWidget(); }));
        return errorBox;
    }

    static void ExpectError(const std::shared_ptr<ModalRecord>& box, const QString& text) {
        ASSERT_TRUE(WaitUntil([box] { return box->Seen; }));
        EXPECT_EQ(box->Text, text);
        EXPECT_EQ(box->Title, QStringLiteral("Zet"));
        EXPECT_EQ(box->Icon, QMessageBox::Critical);
    }

    TemporaryFolder folder_;
};

TEST_F(SaveWindowFailures, FolderThatDoesNotExistFailsAtOnceAndChangesNothing) {
    folder_.Write("quiz.zet", EarlierTest);
    OpenSaveWindow(2);
    const std::filesystem::path name = folder_ / "missing" / "quiz";
    ExpectError(Save(name), QStringLiteral("Invalid filename."));
    EXPECT_EQ(Shown(), (Windows{true, true, false}));
    EXPECT_EQ(Form2->Edit1->text(), QString::fromStdString(name.string()));
    EXPECT_EQ(folder_.Names(), Names{"quiz.zet"});
    EXPECT_EQ(folder_.Read("quiz.zet"), EarlierTest);
}

// A file that may be written is written in place even here; one that may not
// is refused.
TEST_F(SaveWindowFailures, FolderWithoutWritePermissionFailsAtOnceAndKeepsTheEarlierFile) {
    const std::filesystem::path locked = folder_ / "locked";
    std::filesystem::create_directory(locked);
    folder_.Write("locked/quiz.zet", EarlierTest);
    std::filesystem::permissions(locked / "quiz.zet", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::others_read);
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                    std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    OpenSaveWindow(2);
    {
        OrdinaryUserFileAccess ordinaryUser;
        if (!CreatingIsRefused(locked)) {
            GTEST_SKIP() << "the file system lets this user write into a read-only folder";
        }
        ExpectError(Save(locked / "quiz"), QStringLiteral("File access denied."));
    }
    EXPECT_EQ(Shown(), (Windows{true, true, false}));
    EXPECT_EQ(folder_.Read("locked/quiz.zet"), EarlierTest);
    EXPECT_EQ(NamesIn(locked), Names{"quiz.zet"});
}

// Another user's link under the test's name in a sticky folder open to all,
// leading to a private file of the user who saves: refused, and the private
// file stays as it was.
TEST_F(SaveWindowFailures, LinkOfAnotherUserInAStickyFolderIsRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a link of another user is made by root only";
    }
    const std::filesystem::path shared = folder_ / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared,
                                 std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    folder_.Write("answers.zet", EarlierTest);
    ASSERT_EQ(chown((folder_ / "answers.zet").c_str(), NobodyUser, NobodyGroup), 0);
    ASSERT_EQ(chmod((folder_ / "answers.zet").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder_ / "answers.zet", shared / "quiz.zet");
    // A user id that no account has: neither the saver nor the folder's owner.
    ASSERT_EQ(lchown((shared / "quiz.zet").c_str(), 65533, 65533), 0);
    OpenSaveWindow(2);
    {
        OrdinaryUserFileAccess ordinaryUser;
        ExpectError(Save(shared / "quiz"), QStringLiteral("File access denied."));
    }
    EXPECT_EQ(Shown(), (Windows{true, true, false}));
    EXPECT_EQ(folder_.Read("answers.zet"), EarlierTest);
    EXPECT_EQ(NamesIn(shared), Names{"quiz.zet"});
}

TEST_F(SaveWindowFailures, NameTooLongFailsAtOnceAndChangesNothing) {
    folder_.Write("quiz.zet", EarlierTest);
    OpenSaveWindow(2);
    // With ".zet" the name is one byte longer than a file system allows.
    const std::filesystem::path name = folder_ / std::string(252, 'a');
    ExpectError(Save(name), QStringLiteral("Invalid filename."));
    EXPECT_EQ(Shown(), (Windows{true, true, false}));
    EXPECT_EQ(folder_.Names(), Names{"quiz.zet"});
}

// A limit on the size of files ends a write with "Disk full" instead of
// ending the program.
TEST_F(SaveWindowFailures, FileSizeLimitGivesDiskFullAndKeepsTheSaveWindowOpen) {
    folder_.Write("quiz.zet", EarlierTest);
    OpenSaveWindow(255);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const rlimit limit{64 * 1024, saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
    auto errorBox = Save(folder_ / "quiz");
    ASSERT_TRUE(WaitUntil([errorBox] { return errorBox->Seen; }));
    setrlimit(RLIMIT_FSIZE, &saved);
    ExpectError(errorBox, QStringLiteral("Disk full."));
    EXPECT_EQ(Shown(), (Windows{false, true, true}));
    EXPECT_EQ(folder_.Read("quiz.zet"), EarlierTest);
    EXPECT_EQ(folder_.Names(), Names{"quiz.zet"});
}

TEST_F(SaveWindowFailures, DiskThatFillsUpKeepsTheEarlierFileAndTheSaveWindowOpen) {
    SmallDisk disk(folder_ / "disk", 64 * 1024);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small disk can be mounted here (" << disk.Error()
                     << "); mounting needs root";
    }
    folder_.Write("disk/quiz.zet", EarlierTest);
    OpenSaveWindow(255);
    ExpectError(Save(folder_ / "disk" / "quiz"), QStringLiteral("Disk full."));
    // The editor was hidden and the runner shown before the write failed.
    EXPECT_EQ(Shown(), (Windows{false, true, true}));
    EXPECT_EQ(folder_.Read("disk/quiz.zet"), EarlierTest);
    EXPECT_EQ(NamesIn(folder_ / "disk"), Names{"quiz.zet"});

    // The failed file is closed and gone: a test that fits is saved under the
    // same name from the window that stayed open.
    Form1->DraftQuestionCount = 1;
    auto errorBox = Save(folder_ / "disk" / "quiz");
    EXPECT_FALSE(errorBox->Seen) << errorBox->Text.toStdString();
    EXPECT_EQ(Shown(), (Windows{false, false, true}));
    EXPECT_EQ(std::filesystem::file_size(folder_ / "disk" / "quiz.zet"),
              std::uintmax_t{3 + 3 + 5 * 257 + 3});
    EXPECT_EQ(NamesIn(folder_ / "disk"), Names{"quiz.zet"});
}

} // namespace
