#include "Unit5.h"

TForm5* Form5 = nullptr;

TForm5::TForm5()
    : TForm(QStringLiteral("Автор"), 329, 166, TBorderIcons::None, MsSansSerif(11)) {
    SetColor(clBlack);
    SetFirstPosition({323, 181});
}
