#include "Unit4.h"

TForm4* Form4 = nullptr;

TForm4::TForm4() : TForm(QString(), 143, 151, TBorderIcons::None, MsSansSerif(11)) {
    SetColor(0x0058E9D3);
    SetFirstPosition({407, 229});
}
