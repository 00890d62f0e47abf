// The toolkit's own texts follow the user's language, the program's own texts
// stay Russian. Run twice: under ru_RU.UTF-8 and under C.UTF-8.
#include "support/GuiTest.h"

#include "platform/Dialogs.h"
#include "runner/Unit3.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

// Texts as the widgets return them: an & marks the shortcut letter and is part of what text()
// gives, so it has to be in the expected string as well.
struct LanguageTexts {
    const char* Title;
    const char* LookIn;
    const char* FileName;
    const char* Open;
    const char* Cancel;
    const char* Ok;
};

// What the toolkit shows under the test's locale: Russian under a Russian
// one, its own English under the neutral one.
LanguageTexts ExpectedTexts() {
    // Every other language falls through to English, which is enough because SetUp admits only
    // ru_RU and C.
    if (QLocale::system().language() == QLocale::Russian) {
        return {"Открыть", "Перейти к:", "&Имя файла:", "&Открыть", "Отмена", "OK"};
    }
    return {"Open", "Look in:", "File &name:", "&Open", "Cancel", "OK"};
}

// Searches all descendants, not just direct children. The order follows the widget tree, so
// callers should look for a text with contains() and not by its position.
QStringList Texts(QWidget* dialog) {
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        texts << button->text();
    }
    return texts;
}

// Runs each test with a temporary folder, holding a single file, as the current directory, so that
// what the open dialog lists does not depend on where the tests were started.
class ToolkitLanguageTest : public ZetTest {
protected:
    void SetUp() override {
        const QString locale = QLocale::system().name();
        // Under any other locale the expected texts would be a guess, so the test fails here,
        // naming the locale, before its body runs.
        ASSERT_TRUE(locale == QLatin1String("ru_RU") || locale == QLatin1String("C"))
            << locale.toStdString();
        ZetTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        QFile file(folder_.filePath(QStringLiteral("example.zet")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\r\n2\r\nВопрос\r\nДа\r\nНет\r\n1\r\n");
        file.close();
        // Has to be read before setCurrent() below replaces it.
        start_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
    }
    void TearDown() override {
        // The current directory belongs to the whole process, so later tests would inherit it. It
        // is also left before folder_ is destroyed, which deletes the folder.
        QDir::setCurrent(start_);
        ZetTest::TearDown();
    }

    QTemporaryDir folder_;
    QString start_;
};

TEST_F(ToolkitLanguageTest, OpenDialogSpeaksTheUsersLanguage) {
    const LanguageTexts expected = ExpectedTexts();
    auto texts = std::make_shared<QStringList>();
    // Registered before Execute(), which returns only once the dialog is closed; the lambda runs
    // in between, while the dialog is open, and leaves its findings in the shared list.
    auto record = ExpectModal(
        [texts](QWidget* modal) {
            *texts = Texts(modal);
            // Ends the dialog as Cancel does, so that Execute() can return. The texts are
            // collected first, while the widgets are certain to exist.
            static_cast<QDialog*>(modal)->reject();
        },
        "QFileDialog");
    TOpenDialog(QStringLiteral("*.zet|*.zet")).Execute();
    // Stops here if no dialog came, since the empty list would otherwise fail every check below
    // for the wrong reason.
    ASSERT_TRUE(record->Seen);
    EXPECT_EQ(record->Title, QString::fromUtf8(expected.Title));
    for (const char* text : {expected.LookIn, expected.FileName, expected.Open, expected.Cancel}) {
        EXPECT_TRUE(texts->contains(QString::fromUtf8(text)))
            << text << " in " << texts->join(QStringLiteral(", ")).toStdString();
    }
}

// The columns of the open dialog's detail view that do not show their title or
// the first file's entry whole, and whether they all fit in the view.
QStringList CutColumns(const QTreeView* view) {
    QStringList cut;
    const QHeaderView* header = view->header();
    // The first row; the loop reaches its other cells by column. With no row the index is invalid
    // and every text empty, so only the titles would be checked, which is why the caller waits for
    // a row first.
    const QModelIndex file = view->model()->index(0, 0, view->rootIndex());
    // A cell's text has the style's margin on either side; the name its icon too.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    int width = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) {
            continue;
        }
        const QString text = file.siblingAtColumn(column).data().toString();
        const int size = header->sectionSize(column);
        width += size;
        // For a name 70 pixels wide, a margin of 3 and an icon of 16, the first column needs 70 +
        // 6 + 16 + 3 = 95 pixels; any other column with that text needs 76.
        const int textWidth = view->fontMetrics().horizontalAdvance(text) + 2 * margin +
                              (column == 0 ? view->iconSize().width() + margin : 0);
        // The size hint covers the column's title, textWidth the entry; falling short of either
        // counts as cut.
        if (size < header->sectionSizeHint(column) || size < textWidth) {
            cut << header->model()->headerData(column, Qt::Horizontal).toString() +
                       QStringLiteral(": ") + text;
        }
    }
    // Columns can each be whole and still not fit together: 300 and 80 pixels in a view of 350
    // would need scrolling. This adds an entry of its own to the list.
    if (width > view->viewport()->width()) {
        cut << QStringLiteral("the columns, %1 pixels wide, are wider than the view, %2 wide")
                   .arg(width)
                   .arg(view->viewport()->width());
    }
    return cut;
}

TEST_F(ToolkitLanguageTest, OpenDialogShowsEveryColumnWhole) {
    auto cut = std::make_shared<QStringList>();
    auto record = ExpectModal(
        [cut](QWidget* modal) {
            // These are the object names inside Qt's own file dialog. A native dialog has no such
            // widgets, and the check below would then fail on a null pointer.
            auto* view = modal->findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* detail = modal->findChild<QToolButton*>(QStringLiteral("detailModeButton"));
            ASSERT_TRUE(view && detail);
            // The list view is another widget, so the tree view becomes visible only after this
            // click.
            Click(detail);
            ASSERT_TRUE(WaitUntil([view] {
                return view->isVisible() && view->model()->rowCount(view->rootIndex()) > 0;
            }));
            // The folder is read, and the columns fitted, in the background.
            WaitUntil([view] { return CutColumns(view).isEmpty(); });
            *cut = CutColumns(view);
            static_cast<QDialog*>(modal)->reject();
        },
        "QFileDialog");
    TOpenDialog(QStringLiteral("*.zet|*.zet")).Execute();
    ASSERT_TRUE(record->Seen);
    EXPECT_TRUE(cut->isEmpty()) << cut->join(QStringLiteral("; ")).toStdString();
}

TEST_F(ToolkitLanguageTest, MessageBoxOkFollowsTheUsersLanguage) {
    auto ok = std::make_shared<QString>();
    auto record = ExpectModal(
        [ok](QWidget* modal) {
            // The cast relies on the class name given to ExpectModal below, which lets only a
            // QMessageBox through.
            QAbstractButton* button = static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok);
            *ok = button->text();
            // Clicked last, because it closes the box.
            Click(button);
        },
        "QMessageBox");
    Application().ShowException("File not found");
    ASSERT_TRUE(record->Seen);
    EXPECT_EQ(*ok, QString::fromUtf8(ExpectedTexts().Ok));
    EXPECT_EQ(record->Text, QStringLiteral("File not found.")) << "the message is not translated";
}

TEST_F(ToolkitLanguageTest, ProgramsOwnTextsStayRussian) {
    EXPECT_EQ(Form3->windowTitle(), QStringLiteral("Тестер by ZET"));
    QStringList menus;
    for (const QAction* action : Form3->Menu()->actions()) {
        menus << action->text();
    }
    // value() gives an empty string past the end, so a missing menu fails the comparison instead
    // of reading out of range.
    EXPECT_EQ(menus.value(0), QStringLiteral("Файл"));
    EXPECT_EQ(menus.value(1), QStringLiteral("Настройки"));
}

} // namespace
