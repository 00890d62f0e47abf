// The font dialog on Windows: Windows' own common dialog with its effects
// (underline, strikeout, colour), in the language of the user's Windows,
// called directly. Sizes there are points at the screen's dots per inch,
// while the program's fonts keep their height in its own pixels.
#include "FontDialog.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include <windows.h>

#include <commdlg.h>

namespace {

// The character height of a font in the program's pixels, also when it was
// given in points.
int PixelHeight(const QFont& font) {
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    return static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
}

// The screen's pixels per inch, vertically, as the dialog reckons points.
int ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    const int perInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return perInch;
}

LOGFONTW LogFontOf(const QFont& font, int screenPixels) {
    LOGFONTW logFont = {};
    // Negative: the character height, as the forms' fonts are given.
    logFont.lfHeight = -screenPixels;
    logFont.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = font.italic();
    logFont.lfUnderline = font.underline();
    logFont.lfStrikeOut = font.strikeOut();
    logFont.lfCharSet = DEFAULT_CHARSET;
    const std::wstring face = font.family().toStdWString();
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    return logFont;
}

} // namespace

bool TFontDialog::Execute() {
    QPointer<QWidget> active = QApplication::activeWindow();
    const qreal ratio = active ? active->devicePixelRatioF() : qApp->devicePixelRatio();
    const int startPixels = PixelHeight(Font.Font);
    const int startScreenPixels = static_cast<int>(std::lround(startPixels * ratio));
    LOGFONTW logFont = LogFontOf(Font.Font, startScreenPixels);

    CHOOSEFONTW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = active ? reinterpret_cast<HWND>(active->winId()) : nullptr;
    dialog.lpLogFont = &logFont;
    dialog.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    dialog.rgbColors = FromQColor(ToQColor(Font.Color));
    const bool chosen = ChooseFontW(&dialog);
    if (active) {
        active->activateWindow();
    }
    if (!chosen) {
        return false;
    }

    // The dialog offers whole points: a size left as it was shown keeps the
    // exact height it started from.
    const int perInch = ScreenPixelsPerInch();
    const long startPoints = std::lround(startScreenPixels * 72.0 / perInch);
    const long chosenPoints = std::lround(dialog.iPointSize / 10.0);
    const int pixels =
        chosenPoints == startPoints
            ? startPixels
            : std::max(1, static_cast<int>(std::lround(std::abs(logFont.lfHeight) / ratio)));

    QFont font = Font.Font;
    font.setFamily(QString::fromWCharArray(logFont.lfFaceName));
    font.setBold(logFont.lfWeight >= FW_BOLD);
    font.setItalic(logFont.lfItalic);
    font.setPixelSize(pixels);
    font.setUnderline(logFont.lfUnderline);
    font.setStrikeOut(logFont.lfStrikeOut);
    Font = {font, TColor(dialog.rgbColors & 0x00FFFFFFu)};
    return true;
}
