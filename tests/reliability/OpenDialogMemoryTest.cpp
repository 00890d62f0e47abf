// The open dialog shown and cancelled 500 times, as a user who looks for a
// test again and again does: the memory the program holds stays where it
// levelled off after the first showings. The one dialog that serves them all
// starts each showing as a new one would.

#include "runner/RunnerFixture.h"
#include "runner/Unit3.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's run time, whose headers may not be installed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// The bytes the program holds from the allocator now: a measure that, unlike
// the resident size, freed memory the allocator keeps for later does not blur.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::size_t ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

constexpr int TestFiles = 20;

// Runs the runner's "Открыть тест" and cancels the dialog once it has listed
// the folder's files and painted them, as a user's glance at it does.
void ShowAndCancel() {
    QTimer poll;
    bool listed = false;
    QObject::connect(&poll, &QTimer::timeout, [&listed] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        // One more turn of the event loop after the listing lets it be painted.
        if (listed) {
            dialog->reject();
            return;
        }
        auto* model = dialog->findChild<QFileSystemModel*>();
        listed = model && model->rowCount(model->index(QDir::currentPath())) >= TestFiles;
    });
    poll.start(5);
    Form3->N2Click();
}

TEST_F(RunnerTest, OpenDialogShownFiveHundredTimesLeavesTheMemoryWhereItLevelledOff) {
    for (int file = 1; file <= TestFiles; ++file) {
        WriteTestFile(QStringLiteral("test%1.zet").arg(file), MakeTest(1, 2, 1));
    }
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));

    // The least in use after each of five showings: what a showing leaves
    // behind, without what is only passing through.
    const auto showFive = [] {
        std::size_t least = SIZE_MAX;
        for (int showing = 0; showing < 5; ++showing) {
            ShowAndCancel();
            least = std::min(least, HeapInUse());
        }
        return least;
    };
    for (int showing = 0; showing < 45; ++showing) {
        ShowAndCancel();
    }
    const std::size_t levelled = showFive();
    const std::size_t residentBefore = ResidentKilobytes();
    for (int showing = 50; showing < 495; ++showing) {
        ShowAndCancel();
    }
    const std::size_t after = showFive();

    const std::size_t growth = after > levelled ? after - levelled : 0;
    RecordProperty("HeapGrowthBytes", std::to_string(growth));
    RecordProperty("ResidentGrowthKilobytes",
                   std::to_string(static_cast<long long>(ResidentKilobytes()) -
                                  static_cast<long long>(residentBefore)));
    // Before the dialog was kept, each showing left about 20 KB behind: 9 MB
    // over these showings.
    EXPECT_LT(growth, std::size_t(512 * 1024))
        << "450 more showings of the dialog left " << growth << " bytes more in use";
    EXPECT_EQ(Form3->TestRunning, 0);
}

// What a showing of the dialog started with.
struct Start {
    QString Folder;
    QString Name;
    QStringList Filters;
    // Files already picked in the dialog's list.
    qsizetype Picked = 0;
};

// Chooses "Открыть тест", notes how the dialog starts and lets `answer` deal
// with it.
Start ShowDialog(const std::function<void(QFileDialog*)>& answer) {
    auto start = std::make_shared<Start>();
    auto dialog = ExpectModal(
        [start, answer](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            start->Folder = QDir(fileDialog->directory()).canonicalPath();
            start->Name = name->text();
            start->Filters = fileDialog->nameFilters();
            auto* list = fileDialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            start->Picked = list->selectionModel()->selectedRows().size();
            answer(fileDialog);
        },
        "QFileDialog");
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Открыть тест"));
    EXPECT_TRUE(WaitUntil([dialog] { return dialog->Seen; }));
    QTest::qWait(30);
    return *start;
}

// Types into the dialog's name field and presses Enter.
void TypeName(QFileDialog* dialog, const QString& text) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    name->setFocus();
    name->setText(text);
    QTest::keyClick(name, Qt::Key_Return);
}

TEST_F(RunnerTest, OpenDialogStartsEveryShowingInTheCurrentFolderWithAnEmptyName) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("sub")));
    WriteTestFile(QStringLiteral("sub/inner.zet"), MakeTest(1, 2, 1));
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    const QString top = QDir(folder_.path()).canonicalPath();
    const QString sub = QDir(folder_.filePath(QStringLiteral("sub"))).canonicalPath();

    // The first showing goes into the subfolder, a name is begun and the
    // dialog cancelled.
    const Start first = ShowDialog([sub](QFileDialog* dialog) {
        TypeName(dialog, QStringLiteral("sub"));
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), sub);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("inn");
        dialog->reject();
    });
    EXPECT_EQ(first.Folder, top);
    EXPECT_EQ(first.Name, QString());
    EXPECT_EQ(first.Filters, QStringList{"*.zet (*.zet)"});

    // The next one starts afresh, and the test chosen in it is taken.
    const Start second =
        ShowDialog([](QFileDialog* dialog) { TypeName(dialog, QStringLiteral("sub/inner.zet")); });
    EXPECT_EQ(second.Folder, top);
    EXPECT_EQ(second.Name, QString());
    EXPECT_EQ(second.Filters, QStringList{"*.zet (*.zet)"});
    EXPECT_EQ(Form3->Memo1->Text(), QStringLiteral("Вопрос 1"));

    // The chosen test's folder is the current folder now, and the next
    // showing starts there.
    EXPECT_EQ(QDir::current().canonicalPath(), sub);
    const Start third = ShowDialog([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(third.Folder, sub);
    EXPECT_EQ(third.Name, QString());
    EXPECT_EQ(third.Picked, 0) << "the test opened before is still picked";
}

} // namespace
