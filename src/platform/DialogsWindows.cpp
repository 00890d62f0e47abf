// The open dialog on Windows: Windows' own common dialog, which speaks the
// language of the user's Windows and shows the places of its side bar, called
// directly. Qt's file dialog, even where it shows the native one, writes its
// last folder to the registry (QtProject\OrganizationDefaults) when it goes,
// and this program keeps nothing between runs.
#include "Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include <windows.h>

#include <commdlg.h>

namespace {

// The common dialog's filter: pairs of description and pattern, each ended by
// a null character, and an empty one at the end.
std::wstring CommonDialogFilter(const QString& filter) {
    std::wstring pairs;
    for (const QString& part : filter.split(QLatin1Char('|'))) {
        pairs += part.toStdWString();
        pairs += L'\0';
    }
    pairs += L'\0';
    return pairs;
}

} // namespace

TOpenDialog::TOpenDialog(const QString& filter) : filter_(filter) {
}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
    const std::wstring filter = CommonDialogFilter(filter_);
    const std::wstring folder = QDir::toNativeSeparators(QDir::currentPath()).toStdWString();
    // Room for the longest path the system takes.
    std::vector<wchar_t> file(32768, L'\0');
    QPointer<QWidget> active = QApplication::activeWindow();

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    // The window it belongs to is disabled while it is open.
    dialog.hwndOwner = active ? reinterpret_cast<HWND>(active->winId()) : nullptr;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = DWORD(file.size());
    dialog.lpstrInitialDir = folder.c_str();
    // The system's default title; a name of a file that is not there is taken
    // too.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
    const bool chosen = GetOpenFileNameW(&dialog);
    if (active) {
        active->activateWindow();
    }
    if (!chosen) {
        return false;
    }
    fileName_ = QFileInfo(QString::fromWCharArray(file.data())).absoluteFilePath();
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}
