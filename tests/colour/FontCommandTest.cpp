/*
 * Opens the font dialog from the runner's menu, answers it with real clicks and checks which
 * controls take the chosen font. The dialog is modal, so each test passes ChooseFont a function
 * that drives it while it is open. Looks of the question (Memo1) and nine labels are taken before
 * and after and compared as a whole. Confirming must change all ten, cancelling none, and other
 * controls and windows must keep their fonts.
 */
#include "runner/RunnerFixture.h"

#include "colour/Unit4.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// A mouse click on the item of a list that reads `text`.
void ClickItem(QListWidget* list, const QString& text) {
    // The text must match one item and no more, or the click could land on the wrong one.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(found.first()).center());
}

// Opens a combo box's list with the mouse and clicks the entry that reads `text`.
void ChooseEntry(QComboBox* box, const QString& text) {
    // findText gives -1 when no entry matches, which the next check stops.
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(WaitUntil([list] { return list->isVisible(); }));
    // The list ignores the release of the click that opened it for a moment.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex entry = box->model()->index(index, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(entry).center());
    // The popup must be gone before the next click, or it would receive that click in place of the
    // dialog.
    ASSERT_TRUE(WaitUntil([list] { return !list->isVisible(); }));
}

// Looks a child up by both type and object name. EXPECT_ is used because ASSERT_ cannot be used in
// a function that returns a value.
template <typename Widget> Widget* Part(QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Picks the italic style and red in the dialog and confirms it.
void ChooseRedItalic(QWidget* dialog) {
    // Changes style and colour only, so family and size should stay as the dialog offered them.
    ClickItem(Part<QListWidget>(dialog, "StyleList"), QStringLiteral("Курсив"));
    ChooseEntry(Part<QComboBox>(dialog, "ColorBox"), QStringLiteral("Красный"));
    Click(Part<QPushButton>(dialog, "OkButton"));
}

bool HasReddishPixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Leaves room for smoothed text: (255, 0, 0) passes, while a half-blended edge on
            // white, about (255, 128, 128), does not. One solid pixel is enough.
            if (pixel.red() > 200 && pixel.green() < 90 && pixel.blue() < 90) {
                return true;
            }
        }
    }
    return false;
}

// What a control shows of its font.
struct Look {
    QFont Font;
    TColor Color;
    // Belongs to the look because a label resizes itself to its text, so a font change shows here
    // too.
    QSize Size;

    // Lets whole vectors of looks be compared with a single EXPECT_EQ.
    bool operator==(const Look& other) const {
        return Font == other.Font && Color == other.Color && Size == other.Size;
    }
};

// Found by GoogleTest through the type, so a failed comparison prints readable fonts and sizes.
void PrintTo(const Look& look, std::ostream* out) {
    *out << look.Font.toString().toStdString() << " colour " << look.Color << ' '
         << look.Size.width() << 'x' << look.Size.height();
}

Look LookOf(QWidget* control) {
    const TFont font = FontOf(control);
    return {font.Font, font.Color, control->size()};
}

class FontCommandTest : public RunnerTest {
protected:
    // The nine labels whose font "Шрифт" sets.
    std::vector<TLabel*> NineLabels() const {
        // The order matters: Looks follows it, and a test pairs labels with earlier looks by
        // index.
        return {Form3->Label1, Form3->Label8, Form3->Label2, Form3->Label10, Form3->Label9,
                Form3->Label4, Form3->Label5, Form3->Label6, Form3->Label7};
    }

    // Memo1 comes first, so label i of NineLabels is at i + 1; Label1, for example, is at 1.
    std::vector<Look> Looks() const {
        std::vector<Look> looks{LookOf(Form3->Memo1)};
        for (TLabel* label : NineLabels()) {
            looks.push_back(LookOf(label));
        }
        return looks;
    }

    // Chooses "Шрифт" and lets `drive` answer the dialog.
    void ChooseFont(const std::function<void(QWidget*)>& drive) {
        // Registered before the menu item is chosen, because the dialog has to be answered while
        // it is open.
        auto record = ExpectModal(drive, "QDialog");
        ChooseMenu(Form3->Menu(), QStringLiteral("Настройки"), QStringLiteral("Шрифт"));
        ASSERT_TRUE(WaitUntil([record] { return record->Seen; }));
        // Waits until no modal window is left, so the caller can use the runner again.
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_TRUE(record->OtherWindowsBlocked);
    }
};

TEST_F(FontCommandTest, DialogStartsFromTheQuestionFont) {
    const auto expectStart = [](const char* style, const char* colour) {
        // The inner function runs later, inside the dialog, so it captures the pointers by value;
        // they point to string literals, which live as long as the program.
        return [style, colour](QWidget* dialog) {
            auto* faces = Part<QListWidget>(dialog, "FaceList");
            ASSERT_NE(faces->currentItem(), nullptr);
            EXPECT_EQ(faces->currentItem()->text(), MsSansSerif(16, true).Font.family());
            EXPECT_EQ(Part<QListWidget>(dialog, "StyleList")->currentItem()->text(),
                      QString::fromUtf8(style));
            // At 96 dots per inch, 16 pixels are 16 * 72 / 96 = 12 points.
            EXPECT_EQ(Part<QComboBox>(dialog, "SizeBox")->currentText(), QStringLiteral("12"))
                << "16 pixels in points";
            EXPECT_EQ(Part<QComboBox>(dialog, "ColorBox")->currentText(),
                      QString::fromUtf8(colour));
            Click(Part<QPushButton>(dialog, "CancelButton"));
        };
    };
    // Cancelled, so the next call still starts from the first font. After red italic is confirmed,
    // the third dialog must start from that instead.
    ChooseFont(expectStart("Жирный", "Синий"));
    ChooseFont(ChooseRedItalic);
    ChooseFont(expectStart("Курсив", "Красный"));
}

TEST_F(FontCommandTest, OkGivesTheQuestionAndAllNineLabelsTheChosenFontHiddenOnesToo) {
    // Kept for its sizes, which are compared with the new ones below.
    const std::vector<Look> before = Looks();
    // No test is open yet, so the question and labels are hidden. The font must reach them all the
    // same.
    ASSERT_TRUE(Form3->Memo1->isHidden());
    for (TLabel* label : NineLabels()) {
        ASSERT_TRUE(label->isHidden()) << label->text().toStdString();
    }

    ChooseFont(ChooseRedItalic);

    const TFont memo = FontOf(Form3->Memo1);
    EXPECT_TRUE(memo.Font.italic());
    // Italic replaces the bold the question started with; the two are separate entries of the
    // style list.
    EXPECT_FALSE(memo.Font.bold());
    EXPECT_EQ(memo.Font.family(), MsSansSerif(16, true).Font.family());
    EXPECT_EQ(memo.Font.pixelSize(), 16);
    EXPECT_EQ(memo.Color, clRed);
    for (std::size_t index = 0; index < NineLabels().size(); ++index) {
        TLabel* label = NineLabels()[index];
        const std::string name = label->text().toStdString();
        EXPECT_TRUE(label->isHidden()) << name;
        EXPECT_EQ(label->font(), memo.Font) << name;
        EXPECT_EQ(FontOf(label).Color, clRed) << name;
        // The label sizes itself to its text in the new font.
        EXPECT_EQ(label->size(), label->sizeHint()) << name;
        // The index is one higher here because the question's own look is at 0.
        EXPECT_NE(label->size(), before[index + 1].Size) << name;
    }

    // Opened only after the font was chosen, so showing the controls and filling in their texts
    // must not bring the old font back.
    OpenTest(WriteTestFile("four.zet", MakeTest(2, 4, 1)));
    // The text is drawn in the viewport, so that is what gets searched for red.
    EXPECT_TRUE(HasReddishPixel(Form3->Memo1->viewport()->grab().toImage()));
    // Seven of the nine labels show while a question is being answered; Label9 and Label10 follow
    // below.
    for (TLabel* label : {Form3->Label1, Form3->Label2, Form3->Label8, Form3->Label4, Form3->Label5,
                          Form3->Label6, Form3->Label7}) {
        ASSERT_TRUE(label->isVisible());
        EXPECT_TRUE(label->font().italic()) << label->text().toStdString();
        EXPECT_EQ(label->size(), label->sizeHint()) << label->text().toStdString();
        EXPECT_TRUE(HasReddishPixel(label->grab().toImage())) << label->text().toStdString();
    }

    // Two answers bring up the remaining two labels.
    Answer(1);
    Answer(1);
    for (TLabel* label : {Form3->Label9, Form3->Label10}) {
        ASSERT_TRUE(label->isVisible());
        EXPECT_TRUE(label->font().italic()) << label->text().toStdString();
        EXPECT_TRUE(HasReddishPixel(label->grab().toImage())) << label->text().toStdString();
    }
}

TEST_F(FontCommandTest, CancelChangesNoFont) {
    const std::vector<Look> before = Looks();
    // Both style and colour are changed before cancelling, so there is something to discard.
    ChooseFont([](QWidget* dialog) {
        ClickItem(Part<QListWidget>(dialog, "StyleList"), QStringLiteral("Курсив"));
        ChooseEntry(Part<QComboBox>(dialog, "ColorBox"), QStringLiteral("Красный"));
        Click(Part<QPushButton>(dialog, "CancelButton"));
    });
    EXPECT_EQ(Looks(), before);
    // Label4 starts at 19 pixels and not bold, unlike the question at 16 and bold. Cancelling must
    // not copy the question's font to it.
    EXPECT_EQ(FontOf(Form3->Label4).Font.pixelSize(), 19);
    EXPECT_FALSE(FontOf(Form3->Label4).Font.bold());

    // After a confirmed choice, cancelling must keep that choice and not fall back to the starting
    // fonts.
    ChooseFont(ChooseRedItalic);
    const std::vector<Look> chosen = Looks();
    ChooseFont([](QWidget* dialog) {
        ClickItem(Part<QListWidget>(dialog, "StyleList"), QStringLiteral("Жирный"));
        Click(Part<QPushButton>(dialog, "CancelButton"));
    });
    EXPECT_EQ(Looks(), chosen);
}

TEST_F(FontCommandTest, NoOtherControlOrWindowChangesFont) {
    const QFont button = Form3->Button1->font();
    const QFont chooser = Form4->RadioButton1->font();
    const QFont save = Form2->Label1->font();
    ChooseFont(ChooseRedItalic);
    // The three buttons share one starting font, so a single saved copy serves for all of them.
    EXPECT_EQ(Form3->Button1->font(), button);
    EXPECT_EQ(Form3->Button2->font(), button);
    EXPECT_EQ(Form3->Button5->font(), button);
    EXPECT_EQ(Form4->RadioButton1->font(), chooser);
    EXPECT_EQ(Form2->Label1->font(), save);
}

} // namespace
