#include "Unit4.h"

#include "platform/accessibility/Accessibility.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

TForm4* Form4 = nullptr;

TForm4::TForm4() : TForm(QString(), 143, 151, TBorderIcons::None, MsSansSerif(11)) {
    ShowAsWindow(this, TWindowKind::Dialog);
    // The caption stays empty; screen readers name the window by its command.
    SetAccessibleName(this, QStringLiteral("Цвет"));
    SetColor(PanelColor);
    SetFirstPosition({407, 229});
    KeepOffTaskbar();

    QWidget* window = Client();
    RadioButton1 = new TRadioButton(window, 24, 8, 100, 17, QStringLiteral("Красный"));
    RadioButton2 = new TRadioButton(window, 24, 32, 100, 17, QStringLiteral("Синий"));
    RadioButton3 = new TRadioButton(window, 24, 56, 100, 17, QStringLiteral("Белый"));
    RadioButton5 = new TRadioButton(window, 24, 80, 100, 17, QStringLiteral("Желтый"));
    for (TRadioButton* radioButton : {RadioButton1, RadioButton2, RadioButton3, RadioButton5}) {
        ApplyFont(radioButton, MsSansSerif(13, true));
    }
    Button1 = new TButton(window, 35, 112, 75, 25, QStringLiteral("Применить"));
    SetTabOrder({RadioButton1, RadioButton2, RadioButton3, RadioButton5, Button1});
    // An unticked colour takes the focus by the mouse and the arrow keys only.
    KeepOneTabStop({RadioButton1, RadioButton2, RadioButton3, RadioButton5}, TTabEntry::TickedOnly);
    // No colour is ticked at first, so the keyboard starts on "Применить":
    // Enter applies the current colour at once.
    Button1->SetFocus();

    RadioButton1->OnClick = [this] { RadioButton1Click(); };
    RadioButton2->OnClick = [this] { RadioButton2Click(); };
    RadioButton3->OnClick = [this] { RadioButton3Click(); };
    RadioButton5->OnClick = [this] { RadioButton5Click(); };
    Button1->OnClick = [this] { Button1Click(); };
}

void TForm4::RadioButton1Click() {
    ChosenColor = clRed;
}

void TForm4::RadioButton2Click() {
    ChosenColor = clBlue;
}

void TForm4::RadioButton3Click() {
    // The button face, not white.
    ChosenColor = clBtnFace;
}

void TForm4::RadioButton5Click() {
    ChosenColor = clYellow;
}

void TForm4::Button1Click() {
    Form2->SetColor(ChosenColor);
    Form3->SetColor(ChosenColor);
    Close();
}
