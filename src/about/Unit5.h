#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"

// The author window: white text on black and one button that hides it.
class TForm5 : public TForm {
public:
    TForm5();

    TLabel* Label1;   // "Автор программы ZET"
    TLabel* Label2;   // "Команда разработчиков ZET", centred
    TButton* Button1; // "ОК" (Cyrillic letters): hides the window

    void Button1Click();
};

extern TForm5* Form5;
