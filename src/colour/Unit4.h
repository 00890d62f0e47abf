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
};

extern TForm4* Form4;
