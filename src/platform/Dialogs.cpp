#include "Dialogs.h"

#include "Application.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>

void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (active)
        active->activateWindow();
}

void ShowMessage(const QString& text) {
    ShowMessageBox(QMessageBox::NoIcon, Application().Title(), text);
}

void ShowInformation(const QString& text) {
    ShowMessageBox(QMessageBox::Information, QStringLiteral("Information"), text);
}

// Qt's file dialog reads its history, last folder and layout from the
// toolkit's settings shared by every Qt program of the user (QtProject.conf)
// when it is made, and writes them back when it goes. This program keeps
// nothing between runs and its dialog starts in the current folder, so those
// settings are pointed at a place that is no folder: nothing can be read
// from or created below /dev/null. Where Qt keeps them in the registry
// instead (Windows), the paths of files do not apply.
static void KeepFileDialogSettingsNowhere() {
#ifndef Q_OS_WIN
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, nowhere);
#endif
}

bool TOpenDialog::Execute() {
    KeepFileDialogSettingsNowhere();
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(QDir::currentPath());
    const qsizetype bar = filter_.indexOf(QLatin1Char('|'));
    dialog.setNameFilter(filter_.left(bar) + QStringLiteral(" (") + filter_.mid(bar + 1) +
                         QLatin1Char(')'));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}
