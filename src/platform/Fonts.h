#pragma once

#include "Colors.h"

#include <QFont>

class QFontMetrics;

class QWidget;

// A font as the forms use it: face, character height, style and colour.
struct TFont {
    QFont Font;
    TColor Color = clWindowText;
};

// The forms' "MS Sans Serif" of the given character height in pixels. On
// Linux the closest face at hand stands in for it (see the source).
TFont MsSansSerif(int characterHeight, bool bold = false, TColor color = clWindowText);

// Makes the stand-in faces known to the application and the forms' font the
// font of every text the program gives none of its own; called once at start,
// after the QApplication is made.
void LoadFonts();

// Gives a control the font and its colour as the text colour.
void ApplyFont(QWidget* control, const TFont& font);

// The font and text colour a control shows.
TFont FontOf(const QWidget* control);

// The height that `lineCount` lines of text take: lines follow each other at
// the font's line spacing, which is less than the height of a line in a font
// with a negative leading (Tahoma), so the last one needs its whole height.
int HeightOfLines(const QFontMetrics& metrics, int lineCount);
