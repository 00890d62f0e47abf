#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

// The save window: takes a file name and writes the editor's test to it. The
// name lives only in its field, which keeps it between showings.
class TForm2 : public TForm {
public:
    TForm2();

    TLabel* Label1;
    TEdit* Edit1;
    TButton* Button1;

    void Button1Click();
};

extern TForm2* Form2;
