#pragma once

#include <QColor>
#include <cstdint>

// A colour in the 32-bit encoding the forms are laid out in: 0x00BBGGRR for a
// colour given by red, green and blue, 0xFF0000nn for system colour nn.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clYellow = 0x0000FFFF;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clBtnFace = 0xFF00000F;

// The colour on screen; system colours come from the application's palette.
QColor ToQColor(TColor color);

// The 0x00BBGGRR encoding of a colour on screen.
TColor FromQColor(const QColor& color);
