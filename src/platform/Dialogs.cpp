#include "Dialogs.h"

#include "Application.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <optional>

void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (active) {
        active->activateWindow();
    }
}

void ShowMessage(const QString& text) {
    ShowMessageBox(QMessageBox::NoIcon, Application().Title(), text);
}

void ShowInformation(const QString& text) {
    ShowMessageBox(QMessageBox::Information, QStringLiteral("Information"), text);
}

namespace {

// The toolkit sizes the open dialog's columns for short English texts, so a
// file's type and date and the columns' titles are cut, in Russian above all.
// Whenever the files shown change or the detail view is shown, every column
// but the name is made as wide as its texts, and the dialog grows as far as
// the columns need, within the screen.
class ColumnFitter : public QObject {
public:
    ColumnFitter(QFileDialog& dialog, QTreeView* view)
        : QObject(view), dialog_(dialog), view_(view) {
        // The files' details arrive a few at a time: they are fitted once the
        // ones that came together are in.
        pending_.setSingleShot(true);
        pending_.setInterval(0);
        connect(&pending_, &QTimer::timeout, this, [this] { Fit(); });
        QAbstractItemModel* model = view->model();
        connect(model, &QAbstractItemModel::dataChanged, &pending_, qOverload<>(&QTimer::start));
        connect(model, &QAbstractItemModel::rowsInserted, &pending_, qOverload<>(&QTimer::start));
        connect(model, &QAbstractItemModel::layoutChanged, &pending_, qOverload<>(&QTimer::start));
        view->installEventFilter(this);
        // The width the dialog gains goes to the files, none to the places
        // beside them.
        if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"))) {
            splitter->setStretchFactor(0, 0);
            splitter->setStretchFactor(1, 1);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            pending_.start();
        }
        return false;
    }

private:
    // A hidden view (the list view is shown instead) lays out no rows.
    void Fit() {
        if (!view_->isVisible()) {
            return;
        }
        const QHeaderView* header = view_->header();
        int wanted = 0;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column)) {
                continue;
            }
            if (column > 0) {
                view_->resizeColumnToContents(column);
            }
            wanted += header->sectionSize(column);
        }
        // The window system may apply a new size later: the width wanted is
        // reckoned from the width around the view, which stays the same.
        const QRect screen = dialog_.screen()->availableGeometry();
        const int width =
            std::min(dialog_.width() - view_->viewport()->width() + wanted, screen.width());
        if (width <= dialog_.width()) {
            return;
        }
        // It grows on both sides, keeping the place it was first centred on.
        if (!centre_) {
            centre_ = dialog_.geometry().center().x();
        }
        QRect grown = dialog_.geometry();
        grown.setWidth(width);
        grown.moveLeft(std::clamp(*centre_ - width / 2, screen.left(), screen.right() + 1 - width));
        dialog_.setGeometry(grown);
    }

    QFileDialog& dialog_;
    QTreeView* view_;
    QTimer pending_;
    std::optional<int> centre_;
};

void FitColumnsToTheirTexts(QFileDialog& dialog) {
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        new ColumnFitter(dialog, view);
    }
}

// Qt's file dialog reads its history, last folder and layout from the
// toolkit's settings shared by every Qt program of the user (QtProject.conf)
// when it is made, and writes them back when it goes. This program keeps
// nothing between runs and its dialog starts in the current folder, so those
// settings are pointed at a place that is no folder: nothing can be read
// from or created below /dev/null. Where Qt keeps them in the registry
// instead (Windows), the paths of files do not apply.
void KeepFileDialogSettingsNowhere() {
#ifndef Q_OS_WIN
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, nowhere);
#endif
}

} // namespace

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
    FitColumnsToTheirTexts(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    fileName_ = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}
