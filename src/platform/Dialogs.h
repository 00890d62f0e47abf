#pragma once

#include <QMessageBox>
#include <QString>

// A modal box with one OK button, centred on the screen. All windows of the
// program are disabled while it is open; afterwards the window that was active
// becomes active again.
void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text);

// The simple message box: the application title as caption, no icon, one OK.
void ShowMessage(const QString& text);

// The information box: caption "Information", the information icon, one OK.
void ShowInformation(const QString& text);

// The file-open dialog. The chosen file need not exist. Choosing a file makes
// its folder the current folder.
class TOpenDialog {
public:
    // The filter as "description|pattern", for example "*.zet|*.zet".
    explicit TOpenDialog(const QString& filter) : filter_(filter) {}

    // Shows the dialog modally; false when it is cancelled.
    bool Execute();

    // The full path of the file chosen last.
    const QString& FileName() const { return fileName_; }

private:
    QString filter_;
    QString fileName_;
};
