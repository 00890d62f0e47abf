#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

// The save window: takes a file name and writes the editor's test to it. The
// name lives only in its field, which keeps it between showings.
class TForm2 : public TForm {
public:
    TForm2();

    TLabel* Label1;   // "Введите имя файла:"
    TEdit* Edit1;     // the file name, without ".zet"
    TButton* Button1; // "Cохранить" (a Latin C): writes the test and returns to the runner

    void Button1Click();
};

extern TForm2* Form2;
