#include "Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <QWidget>

namespace {

// Wine's Tahoma, the scalable successor of MS Sans Serif with the same metrics
// and Cyrillic, is not in fontconfig's folders; it is added by file. Its bold
// face draws no bolder than the regular one, and Qt's emboldening of the
// regular face loses the breve of "й" at small sizes, so bold text is set in
// DejaVu Sans Bold. Without either the system sans-serif face is used.
constexpr const char* RegularFamily = "Tahoma";
#ifdef _WIN32
// Windows has Tahoma and its bold face among the system's fonts.
constexpr const char* BoldFamily = "Tahoma";
#else
constexpr const char* WineTahoma = "/usr/share/wine/fonts/tahoma.ttf";
constexpr const char* BoldFamily = "DejaVu Sans";
#endif

// The character height of the forms' own font, which their menu bars show.
constexpr int FormCharacterHeight = 11;

} // namespace

void LoadFonts() {
#ifndef _WIN32
    QFontDatabase::addApplicationFont(QString::fromLatin1(WineTahoma));
#endif
    // The toolkit's own texts (drop-down menus, message boxes, the open and
    // font dialogs) are set in the forms' font, as the menu bars above them
    // are, rather than in the desktop's.
    QApplication::setFont(MsSansSerif(FormCharacterHeight).Font);
}

TFont MsSansSerif(int characterHeight, bool bold, TColor color) {
    QFont font(QString::fromLatin1(bold ? BoldFamily : RegularFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(characterHeight);
    font.setBold(bold);
#ifdef _WIN32
    // Drawn without antialiasing, Qt's glyphs of Tahoma lose strokes at the
    // sizes whose hinting asks for none ("Правильный ответ:" at 16 pixels came
    // out as "Пэавильный этвэт:"), where the system's own programs draw every
    // letter whole; antialiased, Qt draws them whole too. Full hinting keeps
    // the system's own drawing (GDI) at every scale: at more than 96 dots per
    // inch Qt would switch to DirectWrite, which loses the dots of "Ё" at the
    // top of a line.
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
#endif
    return {font, color};
}

void ApplyFont(QWidget* control, const TFont& font) {
    control->setFont(font.Font);
    QPalette palette = control->palette();
    const QColor color = ToQColor(font.Color);
    // Disabled text keeps the toolkit's greyed colour, so that a disabled
    // control looks disabled whatever colour its font has.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Text, color);
        palette.setColor(group, QPalette::ButtonText, color);
    }
    control->setPalette(palette);
}

TFont FontOf(const QWidget* control) {
    return {control->font(),
            FromQColor(control->palette().color(QPalette::Active, QPalette::WindowText))};
}

int HeightOfLines(const QFontMetrics& metrics, int lineCount) {
    return lineCount == 0 ? 0 : (lineCount - 1) * metrics.lineSpacing() + metrics.height();
}
