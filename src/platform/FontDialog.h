#pragma once

#include "Fonts.h"

// The font dialog: face, style, size, underline, strikeout and colour, with a
// preview of the choice.
class TFontDialog {
public:
    explicit TFontDialog(const TFont& font) : Font(font) {}

    // Shows the dialog modally, starting from Font. On OK, Font becomes the
    // font chosen and the result is true; on Cancel Font stays as it was.
    bool Execute();

    TFont Font;
};
