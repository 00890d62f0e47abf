#include "Unit5.h"

#include "platform/accessibility/Accessibility.h"

TForm5* Form5 = nullptr;

TForm5::TForm5() : TForm(QStringLiteral("Автор"), 329, 166, TBorderIcons::None, MsSansSerif(11)) {
    ShowAsWindow(this, TWindowKind::Dialog);
    SetColor(clBlack);
    SetFirstPosition({323, 181});
    KeepOffTaskbar();

    QWidget* window = Client();
    const TFont textFont = MsSansSerif(19, false, clWhite);
    Label1 = new TLabel(window, 64, 24, QStringLiteral("Автор программы ZET"), textFont);
    Label2 = new TLabel(window, 104, 72, QStringLiteral("Команда разработчиков ZET"), textFont);
    // The team's name is longer than a person's name would be: centre it so
    // that it stays whole inside the window.
    Label2->CentreInParent();
    Button1 = new TButton(window, 120, 112, 75, 25, QStringLiteral("ОК"));
    // The button is the window's only control that takes the focus, so Enter
    // or Space always presses it.
    Button1->SetFocus();

    Button1->OnClick = [this] { Button1Click(); };
}

void TForm5::Button1Click() {
    Close();
}
