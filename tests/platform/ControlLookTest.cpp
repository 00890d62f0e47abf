#include "support/GuiTest.h"

#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "runner/Unit3.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

namespace {

// The darkest grey level inside a control, its border left out: the caption's
// ink on a light face.
int DarkestInk(QWidget* control) {
    const QImage image = control->grab().toImage();
    int darkest = 255;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
    }
    return darkest;
}

// The face a widget's text is drawn in, as the font database resolved it.
QString FaceOf(const QWidget* widget) {
    const QFontInfo face(widget->font());
    return QStringLiteral("%1 %2 px%3")
        .arg(face.family())
        .arg(face.pixelSize())
        .arg(face.bold() ? QStringLiteral(" bold") : QString());
}

// The faces of a window's visible widgets that draw text, other than `own`,
// which has a font of its own, with the names of the widgets in another face.
QStringList FacesOtherThan(QWidget* window, const QString& expected, const QString& own = {}) {
    QStringList others;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->objectName() != own && FaceOf(widget) != expected) {
            others << QStringLiteral("%1 %2: %3")
                          .arg(QString::fromLatin1(widget->metaObject()->className()),
                               widget->objectName(), FaceOf(widget));
        }
    }
    return others;
}

// The ink of a text drawn in a font, black on white: its sum of darkness and
// its topmost inked row.
struct Ink {
    long Darkness = 0;
    int Top = -1;
};

Ink InkOf(const QString& text, const QFont& font) {
    const int height = 3 * font.pixelSize();
    QImage image(height * (int(text.size()) + 1), height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(font.pixelSize(), 2 * font.pixelSize(), text);
    painter.end();
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int darkness = 255 - qGray(image.pixel(x, y));
            ink.Darkness += darkness;
            if (darkness > 64 && ink.Top < 0) {
                ink.Top = y;
            }
        }
    }
    return ink;
}

using ControlLookTest = ZetTest;

TEST_F(ControlLookTest, BoldTextsAreDrawnHeavierAndKeepTheBreveOfShortI) {
    for (QWidget* control : std::initializer_list<QWidget*>{Form3->Memo1, Form4->RadioButton2}) {
        const QFont bold = control->font();
        SCOPED_TRACE(QFontInfo(bold).family().toStdString());
        ASSERT_TRUE(bold.bold());
        // The text beside it is regular, of the same height.
        const QFont regular = MsSansSerif(bold.pixelSize()).Font;
        const QString sample = QStringLiteral("Синий Белый Красный");
        EXPECT_GT(InkOf(sample, bold).Darkness, InkOf(sample, regular).Darkness * 5 / 4);
        for (const auto& [shortI, i] : {std::pair{u"й", u"и"}, std::pair{u"Й", u"И"}}) {
            EXPECT_LT(InkOf(QString::fromUtf16(shortI), bold).Top,
                      InkOf(QString::fromUtf16(i), bold).Top - 1);
        }
    }
}

// The bands of rows of a picture that hold ink darker than `level`, as first
// and last row.
std::vector<std::pair<int, int>> InkedBands(const QImage& image, int level) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < image.height(); ++y) {
        bool inked = false;
        for (int x = 4; x < image.width() - 4 && !inked; ++x) {
            inked = qGray(image.pixel(x, y)) < level;
        }
        if (!inked) {
            continue;
        }
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.emplace_back(y, y);
        }
    }
    return bands;
}

TEST_F(ControlLookTest, QuestionBoxSetsWholeLinesWithinANativeMemosMargins) {
    TMemo* box = Form3->Memo1;
    // Lines alike, from the top of "Б" to the baseline, many more than fit.
    box->SetText(QString(400, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("Бо ")));
    box->Show();
    // The question's own font, and faces the font command may give it.
    for (const TFont& font : {MsSansSerif(16, true, clBlack), MsSansSerif(11), MsSansSerif(19),
                              MsSansSerif(13, true)}) {
        box->SetFont(font);
        SCOPED_TRACE(FaceOf(box).toStdString());
        const auto lines = InkedBands(box->grab().toImage(), 128);
        ASSERT_GE(lines.size(), 2U);

        // The text starts one pixel inside the two-pixel sunken edge.
        const QFontMetrics metrics(box->font());
        const int inkAboveBaseline = -metrics.boundingRect(QChar(u'Б')).top();
        EXPECT_NEAR(lines.front().first, 3 + metrics.ascent() - inkAboveBaseline, 1);
        // Only whole lines show, as the first one is, and none reaches the edge.
        for (const auto& [top, bottom] : lines) {
            EXPECT_EQ(bottom - top, lines.front().second - lines.front().first) << top;
            EXPECT_LT(bottom, box->height() - 3);
        }
    }
}

TEST_F(ControlLookTest, TheProgramsOwnTextIsInTheMenuBarsFace) {
    const QString menuBar = FaceOf(Form3->Menu());
    EXPECT_EQ(menuBar, QStringLiteral("Tahoma 11 px"));
    for (QMenu* menu : {Form3->N1, Form3->N5, Form3->N7}) {
        EXPECT_EQ(FaceOf(menu), menuBar) << menu->title().toStdString();
    }

    auto faces = std::make_shared<QStringList>();
    const auto record = [faces, menuBar](const QString& own) {
        return [faces, menuBar, own](QWidget* modal) {
            *faces << FacesOtherThan(modal, menuBar, own);
            modal->close();
        };
    };
    {
        auto box = ExpectModal(record({}), "QMessageBox");
        ShowMessage(QStringLiteral("Сначало закончите тест"));
        ASSERT_TRUE(box->Seen);
    }
    {
        auto dialog = ExpectModal(record({}), "QFileDialog");
        Form3->OpenDialog1.Execute();
        ASSERT_TRUE(dialog->Seen);
    }
    {
        // The sample shows the font being chosen.
        auto dialog = ExpectModal(record(QStringLiteral("Preview")), "QDialog");
        Form3->FontDialog1.Execute();
        ASSERT_TRUE(dialog->Seen);
    }
    EXPECT_EQ(*faces, QStringList());
}

TEST_F(ControlLookTest, DisabledButtonsDrawTheirCaptionsGreyed) {
    Form3->Button1->show();
    for (QPushButton* button :
         {static_cast<QPushButton*>(Form3->Button1), static_cast<QPushButton*>(Form1->Button1)}) {
        SCOPED_TRACE(button->text().toStdString());
        button->setEnabled(true);
        const int enabledInk = DarkestInk(button);
        button->setEnabled(false);
        const int disabledInk = DarkestInk(button);
        EXPECT_LT(enabledInk, 64) << "an enabled caption is drawn in the window-text colour";
        EXPECT_GT(disabledInk, enabledInk + 64) << "a disabled caption is drawn greyed";
        EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::ButtonText),
                  QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
    }
}

TEST_F(ControlLookTest, DropDownItemsAreThirteenPixelsTall) {
    TComboBox* box = Form1->ComboBox1;
    box->show();
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(WaitUntil([list] { return list->isVisible(); }));
    ASSERT_EQ(box->count(), 3);
    for (int row = 0; row < box->count(); ++row) {
        EXPECT_EQ(list->visualRect(box->model()->index(row, 0)).height(), 13) << row;
    }
    box->hidePopup();
}

TEST_F(ControlLookTest, RunnersPictureIsAnnouncedAsAnAnimationNamedZet) {
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(Form3->Image1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Animation);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("ZET"));
}

} // namespace
