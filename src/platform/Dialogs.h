#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

class QFileDialog;

// A modal box with one OK button, centred on the screen. All windows of the
// program are disabled while it is open; afterwards the window that was active
// becomes active again.
void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text);

// The information box: caption "Information", the information icon, one OK.
void ShowInformation(const QString& text);

// The file-open dialog: the toolkit's own, in Russian, on Linux, and Windows'
// common one in the language of the user's Windows (DialogsWindows.cpp). It
// starts in the current folder; the chosen file need not exist. Choosing a
// file makes its folder the current folder.
class TOpenDialog {
public:
    // The filter as "description|pattern", for example "*.zet|*.zet".
    explicit TOpenDialog(const QString& filter);
    ~TOpenDialog();
    TOpenDialog(const TOpenDialog&) = delete;
    TOpenDialog& operator=(const TOpenDialog&) = delete;

    // Shows the dialog modally; false when it is cancelled.
    bool Execute();

    // The full path of the file chosen last.
    const QString& FileName() const { return fileName_; }

private:
    QString filter_;
    QString fileName_;
#ifndef _WIN32
    // Made at the first showing and kept for the next ones. A new dialog each
    // time makes new icons, and Qt keeps a copy of every icon it draws in its
    // pixmap cache, so each showing would leave about 20 KB behind until the
    // cache is full.
    std::unique_ptr<QFileDialog> dialog_;
#endif
};
