/*
 * Converts between 32-bit colour numbers and Qt colours; a system colour is looked up in the
 * palette at each call, so converting back gives plain RGB.
 */
#include "Colors.h"

#include <QApplication>
#include <QPalette>

namespace {

QPalette::ColorRole SystemColorRole(unsigned index) {
    switch (index) {
    case 5:
        return QPalette::Base;
    case 8:
        return QPalette::WindowText;
    case 15:
        return QPalette::Button;
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor ToQColor(TColor color) {
    if ((color & 0xFF000000u) == 0xFF000000u) {
        return QApplication::palette().color(SystemColorRole(color & 0xFFu));
    }
    // Red sits in the lowest byte: 0x0000FFFF gives 255, 255, 0, yellow.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
    return TColor(color.red()) | TColor(color.green()) << 8 | TColor(color.blue()) << 16;
}
