/*
 * Opens the real font dialog, works it with simulated clicks and keys, and checks both what its
 * widgets show and which font and colour remain afterwards. A test builds a TFontDialog from a
 * starting TFont and passes a handler to the Execute helper, which arms it before the blocking
 * call and returns whether the dialog was confirmed. Inside the handler the widgets are read or
 * operated through DialogWidgets, and a click or a key ends the dialog. The result is then read
 * from the dialog object's Font, which is both the input and the output. Sizes are shown in points
 * but returned in pixels at 96 dpi, so points times 96/72 links the numbers expected on the two
 * sides.
 */
#include "support/GuiTest.h"

#include "platform/FontDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// The dialog's widgets, found by name.
struct DialogWidgets {
    // findChild searches by object name and type together, so renaming a widget in the dialog, or
    // changing its class, leaves a null pointer here. Nothing is checked at this point; call
    // Complete before using a member.
    explicit DialogWidgets(QWidget* dialog)
        : Faces(dialog->findChild<QListWidget*>(QStringLiteral("FaceList"))),
          Styles(dialog->findChild<QListWidget*>(QStringLiteral("StyleList"))),
          Sizes(dialog->findChild<QComboBox*>(QStringLiteral("SizeBox"))),
          Underline(dialog->findChild<QCheckBox*>(QStringLiteral("UnderlineBox"))),
          StrikeOut(dialog->findChild<QCheckBox*>(QStringLiteral("StrikeOutBox"))),
          Colors(dialog->findChild<QComboBox*>(QStringLiteral("ColorBox"))),
          Preview(dialog->findChild<QLabel*>(QStringLiteral("Preview"))),
          Ok(dialog->findChild<QPushButton*>(QStringLiteral("OkButton"))),
          Cancel(dialog->findChild<QPushButton*>(QStringLiteral("CancelButton"))) {}

    // True when no lookup came back null. Handlers dereference the members freely, so this has to
    // hold before one of them runs.
    bool Complete() const {
        return Faces && Styles && Sizes && Underline && StrikeOut && Colors && Preview && Ok &&
               Cancel;
    }

    // The pointers are borrowed from the dialog, which owns the widgets, so they are to be used
    // only inside the handler, while the dialog exists.
    QListWidget* Faces;
    QListWidget* Styles;
    // An editable box whose text is in points, while the fonts compared in these tests are mostly
    // measured in pixels.
    QComboBox* Sizes;
    QCheckBox* Underline;
    QCheckBox* StrikeOut;
    // The entry's text is the colour's name; its item data holds the TColor itself.
    QComboBox* Colors;
    QLabel* Preview;
    QPushButton* Ok;
    QPushButton* Cancel;
};

// A mouse click on the item of a list that reads `text`.
void ClickItem(QListWidget* list, const QString& text) {
    // Exactly one match is required: with none, first() would have nothing to return, and with two
    // the click could land on the wrong item. A failed ASSERT leaves only this helper, so the
    // calling handler goes on.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // An item scrolled out of view has a rectangle outside the viewport, where a click would miss
    // it. The rectangle is in viewport coordinates, which is why the click goes to the viewport
    // and not to the list.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(found.first()).center());
}

// Opens a combo box's list with the mouse and clicks the entry that reads `text`.
void ChooseEntry(QComboBox* box, const QString& text) {
    // findText gives -1 for an absent entry, which the check below stops before it is used as a
    // row.
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // An editable box opens its list from the arrow at its right end.
    const QPoint opener =
        box->isEditable() ? QPoint(box->width() - 8, box->height() / 2) : box->rect().center();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, opener);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(WaitUntil([list] { return list->isVisible(); }));
    // The list ignores the release of the click that opened it for a moment.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex entry = box->model()->index(index, 0);
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(entry).center());
    // Waiting for the list to close keeps the caller's next click or grab from meeting an open
    // popup.
    ASSERT_TRUE(WaitUntil([list] { return !list->isVisible(); }));
}

// Replaces the size field's text by typing.
void TypeSize(QComboBox* sizes, const QString& size) {
    // Key events go through the field's input checks and its editing signals, as a user's typing
    // does; setText would get past a validator. The old text is deleted first, so the field is
    // briefly empty before the new digits arrive.
    QLineEdit* field = sizes->lineEdit();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, size);
}

// Looks for one pixel whose red, green and blue each differ by less than 40 from the colour
// sought. The tolerance is for smoothed text, whose pixels blend with the background and may not
// reach the exact colour. For blue (0, 0, 255), a pixel (30, 30, 255) counts and white does not,
// its red being 255 away.
bool HasPixelNear(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 40 &&
                std::abs(pixel.green() - colour.green()) < 40 &&
                std::abs(pixel.blue() - colour.blue()) < 40) {
                return true;
            }
        }
    }
    return false;
}

// Shows the dialog and hands its widgets to `drive`, which must end it.
bool Execute(TFontDialog& dialog, const std::function<void(DialogWidgets&)>& drive) {
    // The handler has to be armed first, because Execute below does not return until the dialog is
    // closed.
    auto record = ExpectModal(
        [drive](QWidget* modal) {
            DialogWidgets widgets(modal);
            EXPECT_TRUE(widgets.Complete());
            if (widgets.Complete()) {
                drive(widgets);
            }
            // A handler that stops at a failed ASSERT returns without pressing a button. Rejecting
            // the dialog here lets the blocking call return, so the test fails instead of hanging.
            if (modal->isVisible()) {
                static_cast<QDialog*>(modal)->reject();
            }
        },
        "QDialog");
    const bool confirmed = dialog.Execute();
    // Had the dialog not appeared, none of the handler's checks would have run, and the test could
    // pass without testing anything.
    EXPECT_TRUE(record->Seen);
    return confirmed;
}

// Compares the colour too, which is kept beside the QFont and not in it. Family and pixel height
// are compared again by themselves, so that a failure shows which of them differs.
void ExpectSameFont(const TFont& actual, const TFont& expected) {
    EXPECT_EQ(actual.Font, expected.Font);
    EXPECT_EQ(actual.Font.family(), expected.Font.family());
    EXPECT_EQ(actual.Font.pixelSize(), expected.Font.pixelSize());
    EXPECT_EQ(actual.Color, expected.Color);
}

// Has no set-up of its own: each test builds its own TFontDialog, so no choice carries over from
// one dialog to the next.
class FontDialogTest : public ::testing::Test {};

TEST_F(FontDialogTest, IsAModalDialogWithItsCaptionAndButtons) {
    TFontDialog dialog(MsSansSerif(11));
    // Calls ExpectModal directly, since the title and the blocking of other windows are read from
    // the record, which the Execute helper does not hand out.
    auto record = ExpectModal(
        [](QWidget* modal) {
            DialogWidgets widgets(modal);
            ASSERT_TRUE(widgets.Complete());
            EXPECT_EQ(widgets.Ok->text(), QStringLiteral("OK"));
            EXPECT_EQ(widgets.Cancel->text(), QStringLiteral("Отмена"));
            Click(widgets.Cancel);
        },
        "QDialog");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(record->Seen);
    EXPECT_EQ(record->Title, QStringLiteral("Шрифт"));
    EXPECT_TRUE(record->OtherWindowsBlocked);
}

TEST_F(FontDialogTest, StartsFromItsFont) {
    TFont start = MsSansSerif(16, true, clBlue);
    start.Font.setUnderline(true);
    TFontDialog dialog(start);
    Execute(dialog, [](DialogWidgets& widgets) {
        ASSERT_NE(widgets.Faces->currentItem(), nullptr);
        // The expected family is taken from MsSansSerif and not written out, so the test follows
        // whatever face that function supplies.
        EXPECT_EQ(widgets.Faces->currentItem()->text(), MsSansSerif(16, true).Font.family());
        const QRect chosenFace = widgets.Faces->visualItemRect(widgets.Faces->currentItem());
        // The rectangle is relative to the viewport, so a negative top would mean that the item is
        // scrolled off above.
        EXPECT_GE(chosenFace.top(), 0) << "the face chosen is in view";
        EXPECT_LE(chosenFace.bottom(), widgets.Faces->viewport()->height());
        EXPECT_EQ(widgets.Styles->currentItem()->text(), QStringLiteral("Жирный"));
        // 16 pixels * 72 / 96 = 12 points.
        EXPECT_EQ(widgets.Sizes->currentText(), QStringLiteral("12")) << "16 pixels at 96 dpi";
        EXPECT_TRUE(widgets.Underline->isChecked());
        EXPECT_FALSE(widgets.StrikeOut->isChecked());
        EXPECT_EQ(widgets.Colors->currentText(), QStringLiteral("Синий"));
        EXPECT_TRUE(widgets.Preview->font().bold());
        EXPECT_EQ(widgets.Preview->font().pixelSize(), 16);
        // The starting clBlue has to arrive as red 0, green 0, blue 255, although a TColor keeps
        // blue in its high byte.
        EXPECT_EQ(widgets.Preview->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        Click(widgets.Cancel);
    });
}

// Covers the three styles other than plain bold, which the test above starts from. Strike-out
// varies along with them to show that it sets its own box and does not change the style's name.
TEST_F(FontDialogTest, StartsFromItsStylesAndEffects) {
    struct Case {
        bool Bold;
        bool Italic;
        bool StrikeOut;
        const char* Style;
    };
    for (const Case& style :
         {Case{false, false, true, "Обычный"}, Case{false, true, false, "Курсив"},
          Case{true, true, true, "Жирный курсив"}}) {
        TFont start = MsSansSerif(19, style.Bold);
        start.Font.setItalic(style.Italic);
        start.Font.setStrikeOut(style.StrikeOut);
        TFontDialog dialog(start);
        Execute(dialog, [&style](DialogWidgets& widgets) {
            EXPECT_EQ(widgets.Styles->currentItem()->text(), QString::fromUtf8(style.Style));
            EXPECT_EQ(widgets.StrikeOut->isChecked(), style.StrikeOut) << style.Style;
            EXPECT_FALSE(widgets.Underline->isChecked());
            // 19 pixels are 14.25 points, shown rounded to 14.
            EXPECT_EQ(widgets.Sizes->currentText(), QStringLiteral("14"));
            Click(widgets.Cancel);
        });
    }
}

TEST_F(FontDialogTest, OkGivesEveryAttributeChosen) {
    const TFont start = MsSansSerif(11);
    TFontDialog dialog(start);
    QString otherFace;
    const bool confirmed = Execute(dialog, [&otherFace](DialogWidgets& widgets) {
        // Takes the first listed face that is not Tahoma, so the test needs no particular second
        // font to be installed. The name is kept outside the handler for the comparison after the
        // dialog has closed.
        for (int row = 0; row < widgets.Faces->count() && otherFace.isEmpty(); ++row) {
            if (widgets.Faces->item(row)->text() != QStringLiteral("Tahoma")) {
                otherFace = widgets.Faces->item(row)->text();
            }
        }
        ASSERT_FALSE(otherFace.isEmpty());
        ClickItem(widgets.Faces, otherFace);
        ClickItem(widgets.Styles, QStringLiteral("Жирный курсив"));
        TypeSize(widgets.Sizes, QStringLiteral("20"));
        Click(widgets.Underline);
        Click(widgets.StrikeOut);
        ChooseEntry(widgets.Colors, QStringLiteral("Фуксия"));
        Click(widgets.Ok);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(dialog.Font.Font.family(), otherFace);
    EXPECT_TRUE(dialog.Font.Font.bold());
    EXPECT_TRUE(dialog.Font.Font.italic());
    // 20 * 96 / 72 = 26.67, rounded to 27.
    EXPECT_EQ(dialog.Font.Font.pixelSize(), 27) << "20 points at 96 dpi";
    EXPECT_TRUE(dialog.Font.Font.underline());
    EXPECT_TRUE(dialog.Font.Font.strikeOut());
    EXPECT_EQ(dialog.Font.Color, TColor(0xFF00FF));
}

// Ticks one box at a time. The test above ticks both, so it would still pass if the two were
// swapped.
TEST_F(FontDialogTest, UnderlineAndStrikeOutEachComeFromTheirOwnBox) {
    for (const bool underline : {true, false}) {
        TFontDialog dialog(MsSansSerif(11));
        EXPECT_TRUE(Execute(dialog, [underline](DialogWidgets& widgets) {
            Click(underline ? widgets.Underline : widgets.StrikeOut);
            EXPECT_EQ(widgets.Preview->font().underline(), underline);
            EXPECT_EQ(widgets.Preview->font().strikeOut(), !underline);
            Click(widgets.Ok);
        }));
        EXPECT_EQ(dialog.Font.Font.underline(), underline);
        EXPECT_EQ(dialog.Font.Font.strikeOut(), !underline);
    }
}

TEST_F(FontDialogTest, OkWithoutChangesGivesTheSameFont) {
    const TFont start = MsSansSerif(16, true, clBlue);
    TFontDialog dialog(start);
    EXPECT_TRUE(Execute(dialog, [](DialogWidgets& widgets) { Click(widgets.Ok); }));
    ExpectSameFont(dialog.Font, start);
}

// The point size shown is rounded, so computing the height back from it could change an untouched
// font. 14 pixels are 10.5 points, shown as 11, and 11 points make 14.67 pixels, which round to
// 15. That row passes only if the original height is kept; the others would come back the same
// either way.
TEST_F(FontDialogTest, EveryPixelHeightShowsAsWholePointsAndComesBackUnchanged) {
    const std::pair<int, const char*> heights[] = {{11, "8"},  {13, "10"}, {14, "11"},
                                                   {15, "11"}, {16, "12"}, {19, "14"}};
    for (const auto& [pixels, points] : heights) {
        const TFont start = MsSansSerif(pixels);
        TFontDialog dialog(start);
        EXPECT_TRUE(Execute(dialog, [points = points](DialogWidgets& widgets) {
            EXPECT_EQ(widgets.Sizes->currentText(), QString::fromLatin1(points));
            Click(widgets.Ok);
        }));
        ExpectSameFont(dialog.Font, start);
    }
}

// Changes style, size, effect and colour before cancelling, so a choice written to Font before OK
// would show up here.
TEST_F(FontDialogTest, CancelLeavesTheFontAsItWas) {
    const TFont start = MsSansSerif(16, true, clBlue);
    TFontDialog dialog(start);
    const bool confirmed = Execute(dialog, [](DialogWidgets& widgets) {
        ClickItem(widgets.Styles, QStringLiteral("Курсив"));
        TypeSize(widgets.Sizes, QStringLiteral("40"));
        Click(widgets.Underline);
        ChooseEntry(widgets.Colors, QStringLiteral("Красный"));
        Click(widgets.Cancel);
    });
    EXPECT_FALSE(confirmed);
    ExpectSameFont(dialog.Font, start);
}

TEST_F(FontDialogTest, EscapeCancels) {
    const TFont start = MsSansSerif(13);
    TFontDialog dialog(start);
    const bool confirmed = Execute(dialog, [](DialogWidgets& widgets) {
        ClickItem(widgets.Styles, QStringLiteral("Жирный"));
        // The key is sent to the list, not to the dialog, so it also has to pass from the focused
        // child up to the dialog to close it.
        QTest::keyClick(widgets.Styles, Qt::Key_Escape);
    });
    EXPECT_FALSE(confirmed);
    ExpectSameFont(dialog.Font, start);
}

TEST_F(FontDialogTest, FaceListOffersTheStandInFaceAndEveryInstalledFamilyOnceByName) {
    TFontDialog dialog(MsSansSerif(11));
    Execute(dialog, [](DialogWidgets& widgets) {
        QStringList faces;
        for (int row = 0; row < widgets.Faces->count(); ++row) {
            faces << widgets.Faces->item(row)->text();
        }
        EXPECT_TRUE(faces.contains(QStringLiteral("Tahoma")));
        for (QString family : QFontDatabase::families()) {
            // A family several foundries make is known to Qt as "Name [foundry]".
            family = family.section(QStringLiteral(" ["), 0, 0);
            // Once the foundry is cut off, two families such as "Name [a]" and "Name [b]" both
            // become "Name". The count of one therefore requires the dialog to merge them into a
            // single entry.
            EXPECT_EQ(faces.count(family), 1) << family.toStdString();
        }
        for (const QString& face : faces) {
            EXPECT_FALSE(face.contains(QLatin1Char('['))) << face.toStdString();
        }
        Click(widgets.Cancel);
    });
}

TEST_F(FontDialogTest, FaceOutsideTheListIsOfferedAndKept) {
    TFont start = MsSansSerif(12);
    start.Font.setFamily(QStringLiteral("No Such Face"));
    TFontDialog dialog(start);
    EXPECT_TRUE(Execute(dialog, [](DialogWidgets& widgets) {
        ASSERT_NE(widgets.Faces->currentItem(), nullptr);
        EXPECT_EQ(widgets.Faces->currentItem()->text(), QStringLiteral("No Such Face"));
        Click(widgets.Ok);
    }));
    // The requested name has to survive, not the name of an installed face that the font system
    // would draw in its place.
    EXPECT_EQ(dialog.Font.Font.family(), QStringLiteral("No Such Face"));
}

TEST_F(FontDialogTest, ColourListHoldsTheSixteenClassicColours) {
    // A TColor holds blue in the high byte, then green, then red: 0x000080 is dark red and
    // 0x800000 dark blue. The order of the rows matters, as they are compared with the list by
    // index.
    const std::pair<const char*, TColor> expected[] = {
        {"Чёрный", 0x000000},       {"Бордовый", 0x000080},    {"Зелёный", 0x008000},
        {"Оливковый", 0x008080},    {"Тёмно-синий", 0x800000}, {"Фиолетовый", 0x800080},
        {"Сине-зелёный", 0x808000}, {"Серый", 0x808080},       {"Серебристый", 0xC0C0C0},
        {"Красный", 0x0000FF},      {"Лаймовый", 0x00FF00},    {"Жёлтый", 0x00FFFF},
        {"Синий", 0xFF0000},        {"Фуксия", 0xFF00FF},      {"Голубой", 0xFFFF00},
        {"Белый", 0xFFFFFF}};
    TFontDialog dialog(MsSansSerif(11, false, clBlack));
    Execute(dialog, [&expected](DialogWidgets& widgets) {
        // Black is one of the sixteen, so no extra entry is added for the starting colour.
        ASSERT_EQ(widgets.Colors->count(), 16);
        for (int index = 0; index < 16; ++index) {
            EXPECT_EQ(widgets.Colors->itemText(index), QString::fromUtf8(expected[index].first));
            EXPECT_EQ(widgets.Colors->itemData(index).value<TColor>(), expected[index].second)
                << expected[index].first;
        }
        EXPECT_EQ(widgets.Colors->currentText(), QStringLiteral("Чёрный"));
        Click(widgets.Cancel);
    });
}

// The extra entry makes the count 17 and carries the starting colour as its data. clWindowText has
// to come back as the very same value, not as the colour it is shown in.
TEST_F(FontDialogTest, UnknownColourIsOfferedAsAnEntryOfItsOwnAndKept) {
    for (const TColor colour : {TColor(0x123456), clWindowText}) {
        TFontDialog dialog(MsSansSerif(11, false, colour));
        EXPECT_TRUE(Execute(dialog, [colour](DialogWidgets& widgets) {
            EXPECT_EQ(widgets.Colors->count(), 17);
            EXPECT_EQ(widgets.Colors->currentText(), QStringLiteral("Другой"));
            EXPECT_EQ(widgets.Colors->currentData().value<TColor>(), colour);
            Click(widgets.Ok);
        }));
        EXPECT_EQ(dialog.Font.Color, colour);
    }
}

TEST_F(FontDialogTest, SizeIsInPointsWithTypicalSizesOffered) {
    TFont start = MsSansSerif(11);
    // Setting a point size leaves the QFont without a pixel size (pixelSize() gives -1), so the
    // dialog has to start from the points here.
    start.Font.setPointSize(12);
    TFontDialog dialog(start);
    const bool confirmed = Execute(dialog, [](DialogWidgets& widgets) {
        EXPECT_EQ(widgets.Sizes->currentText(), QStringLiteral("12"));
        for (const char* size : {"8", "9", "10", "11", "12", "14", "16", "18", "24", "36", "72"}) {
            EXPECT_GE(widgets.Sizes->findText(QString::fromLatin1(size)), 0) << size;
        }
        // The "x" is typed as a key like the digit, and the field has to refuse it while keeping
        // the "2".
        TypeSize(widgets.Sizes, QStringLiteral("2x"));
        EXPECT_EQ(widgets.Sizes->currentText(), QStringLiteral("2")) << "a size is a number";
        ChooseEntry(widgets.Sizes, QStringLiteral("36"));
        EXPECT_EQ(widgets.Preview->font().pixelSize(), 48) << "36 points at 96 dpi";
        Click(widgets.Ok);
    });
    EXPECT_TRUE(confirmed);
    // A font that came in with a point size leaves with a pixel height: 36 * 96 / 72 = 48.
    EXPECT_EQ(dialog.Font.Font.pixelSize(), 48);
}

// The preview is checked right after each change, with no OK and no wait in between. Choosing the
// italic style also has to clear the bold it started with, as the list's styles replace one
// another.
TEST_F(FontDialogTest, PreviewFollowsEveryChangeAtOnce) {
    TFontDialog dialog(MsSansSerif(16, true, clBlue));
    Execute(dialog, [](DialogWidgets& widgets) {
        EXPECT_EQ(widgets.Preview->text(), QStringLiteral("AaBbЯя"));
        ClickItem(widgets.Styles, QStringLiteral("Курсив"));
        EXPECT_TRUE(widgets.Preview->font().italic());
        EXPECT_FALSE(widgets.Preview->font().bold());
        TypeSize(widgets.Sizes, QStringLiteral("30"));
        // 30 * 96 / 72 = 40 pixels.
        EXPECT_EQ(widgets.Preview->font().pixelSize(), 40);
        Click(widgets.StrikeOut);
        EXPECT_TRUE(widgets.Preview->font().strikeOut());
        Click(widgets.Underline);
        EXPECT_TRUE(widgets.Preview->font().underline());
        // Finding blue in the drawn text here gives the later check for its absence a meaning: the
        // old colour was visible before and has to be gone once red is chosen.
        EXPECT_TRUE(HasPixelNear(widgets.Preview->grab().toImage(), QColor(0, 0, 255)));
        ChooseEntry(widgets.Colors, QStringLiteral("Красный"));
        EXPECT_EQ(widgets.Preview->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        const QImage sample = widgets.Preview->grab().toImage();
        EXPECT_TRUE(HasPixelNear(sample, QColor(255, 0, 0)));
        EXPECT_FALSE(HasPixelNear(sample, QColor(0, 0, 255)));
        Click(widgets.Cancel);
    });
}

} // namespace
