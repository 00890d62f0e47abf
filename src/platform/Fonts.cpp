#include "Fonts.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace {

// Wine's Tahoma, the scalable successor of MS Sans Serif with the same metrics
// and Cyrillic, is not in fontconfig's folders; it is added by file. Without
// it the system sans-serif face is used.
constexpr const char* WineFontFolder = "/usr/share/wine/fonts/";
constexpr const char* StandInFamily = "Tahoma";

} // namespace

void LoadFonts() {
    // Only the regular face: Wine's bold Tahoma draws as thin as the regular
    // one, while Qt's own emboldening of the regular face reads as bold.
    QFontDatabase::addApplicationFont(QString::fromLatin1(WineFontFolder) + "tahoma.ttf");
}

TFont MsSansSerif(int characterHeight, bool bold, TColor color) {
    QFont font(QString::fromLatin1(StandInFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(characterHeight);
    font.setBold(bold);
    return {font, color};
}

void ApplyFont(QWidget* control, const TFont& font) {
    control->setFont(font.Font);
    QPalette palette = control->palette();
    const QColor color = ToQColor(font.Color);
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    control->setPalette(palette);
}

TFont FontOf(const QWidget* control) {
    return {control->font(), FromQColor(control->palette().color(QPalette::WindowText))};
}
