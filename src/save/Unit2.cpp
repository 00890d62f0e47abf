#include "Unit2.h"

#include "editor/Unit1.h"
#include "platform/Ansi.h"
#include "platform/accessibility/Accessibility.h"
#include "runner/Unit3.h"
#include "storage/TestFile.h"

#include <utility>

TForm2* Form2 = nullptr;

TForm2::TForm2()
    : TForm(QStringLiteral("Сохранение"), 282, 114, TBorderIcons::None, MsSansSerif(11)) {
    ShowAsWindow(this, TWindowKind::Dialog);
    SetColor(clWhite);
    KeepOffTaskbar();
    QWidget* window = Client();
    Label1 = new TLabel(window, 40, 16, QStringLiteral("Введите имя файла:"), MsSansSerif(19));
    Edit1 = new TEdit(window, 72, 48, 121, 21);
    // The caption begins with a Latin "C", as it always has.
    Button1 = new TButton(window, 96, 80, 75, 25, QStringLiteral("Cохранить"));
    SetTabOrder({Edit1, Button1});
    // The field has no caption of its own: screen readers name it after the
    // label above it.
    NameAfter(Edit1, Label1);
    // Spoken with the Cyrillic letter, as the word is; the button is read
    // with the name it saves under, which the field keeps from the last save.
    SetAccessibleName(Button1, QStringLiteral("Сохранить"));
    DescribeWithField(Button1, Label1, Edit1);

    Button1->OnClick = [this] { Button1Click(); };
}

void TForm2::Button1Click() {
    // The extension is always appended, also to a name that carries it.
    TextFile file = CreateTestFile(ToPath(Edit1->Text() + QStringLiteral(".zet")));
    Form1->Hide();
    Form3->Show();
    // The test takes the old file's name only once it is written in full; a
    // failure here leaves the old file as it was and this window open.
    WriteTestFile(std::move(file), Form1->DraftQuestionCount, Form1->DraftVariantCount,
                  Form1->DraftBank);
    Close();
}
