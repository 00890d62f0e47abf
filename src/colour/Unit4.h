#pragma once

#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

// The light yellow-green (red 211, green 233, blue 88, written 5827027 in
// decimal) of the colour chooser, the editor's panels and the runner's answer
// panel.
inline constexpr TColor PanelColor = 0x0058E9D3;

// The colour last picked in the colour chooser; the editor reads it once as it
// is created, before the chooser exists.
inline TColor ChosenColor = clBtnFace;

// The colour chooser: four colours and "Применить", which paints the runner
// and the save window.
class TForm4 : public TForm {
public:
    TForm4();

    TRadioButton* RadioButton1; // "Красный"
    TRadioButton* RadioButton2; // "Синий"
    TRadioButton* RadioButton3; // "Белый", which picks the button face, not white
    TRadioButton* RadioButton5; // "Желтый" (there is no RadioButton4)
    TButton* Button1;           // "Применить": paints the runner and the save window

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton5Click();
    void Button1Click();
};

extern TForm4* Form4;
