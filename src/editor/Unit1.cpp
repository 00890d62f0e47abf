#include "Unit1.h"

#include "colour/Unit4.h"

TForm1* Form1 = nullptr;

TForm1::TForm1()
    : TForm(QStringLiteral("Cоздать тест"), 922, 402, TBorderIcons::None, MsSansSerif(11)) {
    SetColor(clWhite);
    FormCreate();
}

void TForm1::FormCreate() {
    DraftIndex = 1;
    if (ChosenColor != 0)
        SetColor(ChosenColor);
}
