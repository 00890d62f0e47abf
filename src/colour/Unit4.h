#pragma once

#include "platform/Colors.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

// The colour last picked in the colour chooser; the editor reads it once as it
// is created, before the chooser exists.
inline TColor ChosenColor = clBtnFace;

// The colour chooser: four colours and "Применить", which paints the runner
// and the save window.
class TForm4 : public TForm {
public:
    TForm4();

    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TRadioButton* RadioButton5;
    TButton* Button1;

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton5Click();
    void Button1Click();
};

extern TForm4* Form4;
