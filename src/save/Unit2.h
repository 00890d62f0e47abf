#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

// The save window: takes a file name and writes the editor's test to it.
class TForm2 : public TForm {
public:
    TForm2();
};

extern TForm2* Form2;
