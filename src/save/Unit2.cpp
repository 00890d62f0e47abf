#include "Unit2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2()
    : TForm(QStringLiteral("Сохранение"), 282, 114, TBorderIcons::None, MsSansSerif(11)) {
    SetColor(clWhite);
}
