#include "FontDialog.h"

#include "accessibility/Accessibility.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The face Fonts.cpp loads at start in place of MS Sans Serif.
constexpr const char* StandInFamily = "Tahoma";

constexpr const char* PreviewText = "AaBbЯя";

struct NamedColor {
    const char* Name;
    TColor Color;
};

// The sixteen classic colours of the colour list.
constexpr NamedColor ClassicColors[] = {
    {"Чёрный", 0x000000},       {"Бордовый", 0x000080},    {"Зелёный", 0x008000},
    {"Оливковый", 0x008080},    {"Тёмно-синий", 0x800000}, {"Фиолетовый", 0x800080},
    {"Сине-зелёный", 0x808000}, {"Серый", 0x808080},       {"Серебристый", 0xC0C0C0},
    {"Красный", 0x0000FF},      {"Лаймовый", 0x00FF00},    {"Жёлтый", 0x00FFFF},
    {"Синий", 0xFF0000},        {"Фуксия", 0xFF00FF},      {"Голубой", 0xFFFF00},
    {"Белый", 0xFFFFFF},
};

// The styles in list order: regular, italic, bold, bold italic.
enum Style { Regular, Italic, Bold, BoldItalic };

constexpr const char* StyleNames[] = {"Обычный", "Курсив", "Жирный", "Жирный курсив"};

// In points; the forms' 11, 13, 16 and 19 pixels are 8, 10, 12 and 14.
constexpr int TypicalSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

constexpr int LargestSize = 999;

QIcon Swatch(TColor color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(ToQColor(color));
    return QIcon(pixmap);
}

// A caption above a field; it names the field for screen readers too.
QLabel* Caption(const QString& text, QWidget* field) {
    auto* caption = new QLabel(text);
    caption->setBuddy(field);
    return caption;
}

// The character height of a font in pixels, also when it was given in points.
int PixelHeight(const QFont& font) {
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    return static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
}

// Sizes are shown in whole points, as font dialogs show them, at the 96 pixels
// per inch the forms are laid out for; the fonts themselves keep their height
// in pixels.
int Points(int pixels) {
    return static_cast<int>(std::lround(pixels * 72.0 / 96.0));
}

int Pixels(int points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

// The installed families by their plain names, each once. Qt tells apart a
// family that several foundries make by the foundry in brackets
// ("D050000L [urw]"); any face of the family will do.
QStringList PlainFamilies() {
    QStringList families;
    for (QString family : QFontDatabase::families()) {
        const qsizetype bracket = family.lastIndexOf(QStringLiteral(" ["));
        if (bracket > 0 && family.endsWith(QLatin1Char(']'))) {
            family.truncate(bracket);
        }
        if (!families.contains(family)) {
            families.append(family);
        }
    }
    return families;
}

// The dialog's widgets, built for one showing.
class FontChooser : public QDialog {
public:
    explicit FontChooser(const TFont& start);

    TFont Chosen() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Select(const TFont& font);
    void UpdatePreview();
    int ChosenSize() const;

    QListWidget* faces_;
    QListWidget* styles_;
    QComboBox* sizes_;
    QCheckBox* underline_;
    QCheckBox* strikeOut_;
    QComboBox* colors_;
    QLabel* preview_;
    QFont base_;
};

FontChooser::FontChooser(const TFont& start)
    : QDialog(QApplication::activeWindow()), faces_(new QListWidget), styles_(new QListWidget),
      sizes_(new QComboBox), underline_(new QCheckBox), strikeOut_(new QCheckBox),
      colors_(new QComboBox), preview_(new QLabel), base_(start.Font) {
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Шрифт"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    faces_->setObjectName(QStringLiteral("FaceList"));
    // Screen readers do not take a list's name from the caption above it.
    faces_->setAccessibleName(QStringLiteral("Шрифт"));
    ReadCurrentItemOnEntry(faces_);
    QStringList families = PlainFamilies();
    for (const QString& family : {QString::fromLatin1(StandInFamily), start.Font.family()}) {
        if (!families.contains(family)) {
            families.append(family);
        }
    }
    families.sort(Qt::CaseInsensitive);
    faces_->addItems(families);

    styles_->setObjectName(QStringLiteral("StyleList"));
    styles_->setAccessibleName(QStringLiteral("Начертание"));
    ReadCurrentItemOnEntry(styles_);
    for (const char* name : StyleNames) {
        styles_->addItem(QString::fromUtf8(name));
    }

    sizes_->setObjectName(QStringLiteral("SizeBox"));
    sizes_->setEditable(true);
    sizes_->setInsertPolicy(QComboBox::NoInsert);
    sizes_->setValidator(new QIntValidator(1, LargestSize, sizes_));
    // A typed size stays as typed: "2" is not completed to "20".
    sizes_->setCompleter(nullptr);
    SelectOnTabQuietly(sizes_, sizes_->lineEdit());
    for (int size : TypicalSizes) {
        sizes_->addItem(QString::number(size));
    }

    underline_->setObjectName(QStringLiteral("UnderlineBox"));
    underline_->setText(QStringLiteral("Подчёркнутый"));
    strikeOut_->setObjectName(QStringLiteral("StrikeOutBox"));
    strikeOut_->setText(QStringLiteral("Зачёркнутый"));

    colors_->setObjectName(QStringLiteral("ColorBox"));
    ReadChoiceOnChange(colors_);
    for (const NamedColor& entry : ClassicColors) {
        colors_->addItem(Swatch(entry.Color), QString::fromUtf8(entry.Name), entry.Color);
    }

    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setText(QString::fromUtf8(PreviewText));
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(220, 80);

    auto* okButton = new QPushButton(QStringLiteral("OK"));
    okButton->setObjectName(QStringLiteral("OkButton"));
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("Отмена"));
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* effects = new QGroupBox(QStringLiteral("Видоизменение"));
    auto* effectsLayout = new QVBoxLayout(effects);
    // A check box answers clicks on its box and caption only: it is no wider
    // than they are, so that no part of it looks clickable and is not.
    effectsLayout->addWidget(underline_, 0, Qt::AlignLeft);
    effectsLayout->addWidget(strikeOut_, 0, Qt::AlignLeft);
    effectsLayout->addWidget(Caption(QStringLiteral("Цвет:"), colors_));
    effectsLayout->addWidget(colors_);
    effectsLayout->addStretch();

    auto* sample = new QGroupBox(QStringLiteral("Образец"));
    auto* sampleLayout = new QVBoxLayout(sample);
    sampleLayout->addWidget(preview_);

    auto* grid = new QGridLayout;
    grid->addWidget(Caption(QStringLiteral("Шрифт:"), faces_), 0, 0);
    grid->addWidget(Caption(QStringLiteral("Начертание:"), styles_), 0, 1);
    grid->addWidget(Caption(QStringLiteral("Размер:"), sizes_), 0, 2);
    grid->addWidget(faces_, 1, 0);
    grid->addWidget(styles_, 1, 1);
    grid->addWidget(sizes_, 1, 2, Qt::AlignTop);
    grid->addWidget(effects, 2, 0);
    grid->addWidget(sample, 2, 1, 1, 2);
    grid->setColumnStretch(0, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    Select(start);

    connect(faces_, &QListWidget::currentRowChanged, this, [this] { UpdatePreview(); });
    connect(styles_, &QListWidget::currentRowChanged, this, [this] { UpdatePreview(); });
    connect(sizes_, &QComboBox::editTextChanged, this, [this] { UpdatePreview(); });
    connect(underline_, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(strikeOut_, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(colors_, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    UpdatePreview();
}

void FontChooser::Select(const TFont& font) {
    const QList<QListWidgetItem*> face = faces_->findItems(font.Font.family(), Qt::MatchExactly);
    faces_->setCurrentItem(face.value(0));

    const bool bold = font.Font.bold();
    const bool italic = font.Font.italic();
    styles_->setCurrentRow(bold ? (italic ? BoldItalic : Bold) : (italic ? Italic : Regular));

    const QString size = QString::number(Points(PixelHeight(font.Font)));
    const int sizeIndex = sizes_->findText(size);
    if (sizeIndex >= 0) {
        sizes_->setCurrentIndex(sizeIndex);
    }
    sizes_->setEditText(size);

    underline_->setChecked(font.Font.underline());
    strikeOut_->setChecked(font.Font.strikeOut());

    int colorIndex = colors_->findData(font.Color);
    if (colorIndex < 0) {
        colors_->addItem(Swatch(font.Color), QStringLiteral("Другой"), font.Color);
        colorIndex = colors_->count() - 1;
    }
    colors_->setCurrentIndex(colorIndex);
}

void FontChooser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a laid-out list knows where the middle of its view is.
    faces_->scrollToItem(faces_->currentItem(), QAbstractItemView::PositionAtCenter);
}

int FontChooser::ChosenSize() const {
    bool number = false;
    const int points = sizes_->currentText().toInt(&number);
    // The size the dialog started from keeps its exact height: whole points
    // are rounded pixels.
    if (!number || points <= 0 || points == Points(PixelHeight(base_))) {
        return PixelHeight(base_);
    }
    return Pixels(points);
}

TFont FontChooser::Chosen() const {
    QFont font = base_;
    if (const QListWidgetItem* face = faces_->currentItem()) {
        font.setFamily(face->text());
    }
    const int style = styles_->currentRow();
    font.setBold(style == Bold || style == BoldItalic);
    font.setItalic(style == Italic || style == BoldItalic);
    font.setPixelSize(ChosenSize());
    font.setUnderline(underline_->isChecked());
    font.setStrikeOut(strikeOut_->isChecked());
    return {font, colors_->currentData().value<TColor>()};
}

void FontChooser::UpdatePreview() {
    ApplyFont(preview_, Chosen());
}

} // namespace

bool TFontDialog::Execute() {
    FontChooser dialog(Font);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    Font = dialog.Chosen();
    return true;
}
