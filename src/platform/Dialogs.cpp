#include "Dialogs.h"

#include "Fonts.h"
#include "WindowManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <optional>

namespace {

// The lines a plain text falls into at `width` pixels: broken between words
// where it can be, and inside a word that is wider than a line.
QStringList LinesOf(const QString& text, const QFont& font, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

// A message box's text, plain, wrapped to at most `widest` pixels. Qt's own
// label of the box breaks lines only between words and cuts off a word wider
// than the box, as a line of a test file without spaces is.
class MessageText : public QLabel {
public:
    MessageText(const QString& text, int widest) : widest_(widest) {
        setTextFormat(Qt::PlainText);
        setText(text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QSize sizeHint() const override {
        int natural = 0;
        for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
            natural = std::max(natural, fontMetrics().horizontalAdvance(paragraph) + 1);
        }
        const int width = std::min(natural, widest_);
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    int heightForWidth(int width) const override {
        return HeightOf(int(LinesOf(text(), font(), width).size()));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QStringList lines = LinesOf(text(), font(), width());
        int top = (height() - HeightOf(int(lines.size()))) / 2;
        for (const QString& line : lines) {
            painter.drawText(QRect(0, top, width(), fontMetrics().height()),
                             Qt::AlignLeft | Qt::AlignTop, line);
            top += fontMetrics().lineSpacing();
        }
    }

private:
    int HeightOf(int lineCount) const { return HeightOfLines(fontMetrics(), lineCount); }

    int widest_;
};

// Puts the box's text, wrapped, in place of Qt's label, at most half the
// screen and 500 pixels wide, as Qt wraps a text with spaces.
void ShowWrapped(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box.layout()) {
        return;
    }
    const QScreen* screen = box.screen();
    const int widest = std::min(500, (screen ? screen->availableGeometry().width() : 1000) / 2);
    auto* text = new MessageText(label->text(), widest);
    text->setObjectName(QStringLiteral("MessageText"));
    delete box.layout()->replaceWidget(label, text);
    label->hide();
}

} // namespace

void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(icon, caption, QString(), QMessageBox::Ok);
    // Messages carry lines of test files and what the user typed: they are
    // shown as the characters they are, never read as markup (which would
    // load pictures named in them, from any file).
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    ShowWrapped(box);
    box.setWindowModality(Qt::ApplicationModal);
    // Centred on the desktop by its outer frame, as the forms are (Qt centres
    // it by a frame it guesses). The window manager frames a box of a fixed
    // size without the handle it gives a window that can be resized.
    box.ensurePolished();
    box.adjustSize();
    box.setFixedSize(box.size());
    PlaceOuterFrame(&box, std::nullopt);
    box.exec();
    if (active) {
        active->activateWindow();
    }
}

void ShowInformation(const QString& text) {
    ShowMessageBox(QMessageBox::Information, QStringLiteral("Information"), text);
}

// Windows has an open dialog of its own (DialogsWindows.cpp).
#ifndef _WIN32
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

// A typed name is completed in its field, not in a list below it: the list is
// a window of its own, and Return while it shows closed the dialog with no
// window of the program active, the keyboard lost until the mouse was used.
void CompleteInTheField(QFileDialog& dialog) {
    for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
        completer->setCompletionMode(QCompleter::InlineCompletion);
    }
}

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
// from or created below /dev/null.
void KeepFileDialogSettingsNowhere() {
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, nowhere);
}

// The dialog's file list as its file model gives it, but for the blank
// picture the model sets before the first column's title: the file model
// makes a new one for every painting of the list's header, and Qt's pixmap
// cache would keep a copy of each. This model makes it once.
class FileListModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DecorationRole || orientation != Qt::Horizontal) {
            return QIdentityProxyModel::headerData(section, orientation, role);
        }
        auto kept = pictures_.find(section);
        if (kept == pictures_.end()) {
            const QVariant picture = QIdentityProxyModel::headerData(section, orientation, role);
            kept = pictures_.insert(
                section, picture.isNull() ? picture : QVariant(qvariant_cast<QPixmap>(picture)));
        }
        return *kept;
    }

private:
    mutable QHash<int, QVariant> pictures_;
};

} // namespace

TOpenDialog::TOpenDialog(const QString& filter) : filter_(filter) {
}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
    if (!dialog_) {
        KeepFileDialogSettingsNowhere();
        dialog_ = std::make_unique<QFileDialog>();
        dialog_->setOption(QFileDialog::DontUseNativeDialog);
        dialog_->setOption(QFileDialog::HideNameFilterDetails);
        dialog_->setAcceptMode(QFileDialog::AcceptOpen);
        dialog_->setFileMode(QFileDialog::AnyFile);
        dialog_->setProxyModel(new FileListModel(dialog_.get()));
        const qsizetype bar = filter_.indexOf(QLatin1Char('|'));
        dialog_->setNameFilter(filter_.left(bar) + QStringLiteral(" (") + filter_.mid(bar + 1) +
                               QLatin1Char(')'));
        FitColumnsToTheirTexts(*dialog_);
        CompleteInTheField(*dialog_);
    }
    QFileDialog& dialog = *dialog_;
    dialog.setDirectory(QDir::currentPath());
    // A name typed or a file picked in an earlier showing is not offered
    // again (a file still picked would be taken instead of a name typed); Qt's
    // dialog has no call that empties its name field or its choice.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->clear();
    }
    for (const char* list : {"listView", "treeView"}) {
        if (auto* view = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(list))) {
            view->clearSelection();
        }
    }
    QPointer<QWidget> active = QApplication::activeWindow();
    const int result = dialog.exec();
    // The dialog has no window of the program under it to hand the activation
    // back to, and a window manager may give it to none: the keyboard would be
    // lost until the mouse is used.
    if (active) {
        active->activateWindow();
    }
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    fileName_ = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}
#endif
