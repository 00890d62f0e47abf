#include "Dialogs.h"

#include "Application.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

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

bool TOpenDialog::Execute() {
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
