#include "Dialogs.h"

#include "Application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTextLayout>
#include <algorithm>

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
        for (const QString& paragraph : text().split(QLatin1Char('\n')))
            natural = std::max(natural, fontMetrics().horizontalAdvance(paragraph) + 1);
        const int width = std::min(natural, widest_);
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    int heightForWidth(int width) const override {
        return int(LinesOf(text(), font(), width).size()) * fontMetrics().lineSpacing();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QStringList lines = LinesOf(text(), font(), width());
        const int lineHeight = fontMetrics().lineSpacing();
        int top = (height() - int(lines.size()) * lineHeight) / 2;
        for (const QString& line : lines) {
            painter.drawText(QRect(0, top, width(), lineHeight), Qt::AlignLeft | Qt::AlignTop,
                             line);
            top += lineHeight;
        }
    }

private:
    int widest_;
};

// Puts the box's text, wrapped, in place of Qt's label, at most half the
// screen and 500 pixels wide, as Qt wraps a text with spaces.
void ShowWrapped(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box.layout())
        return;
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

namespace {

// The dialog's file list as its file model gives it, but for the blank
// picture the model sets before the first column's title: the file model
// makes a new one for every painting of the list's header, and Qt's pixmap
// cache would keep a copy of each. This model makes it once.
class FileListModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DecorationRole || orientation != Qt::Horizontal)
            return QIdentityProxyModel::headerData(section, orientation, role);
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
        dialog_ = std::make_unique<QFileDialog>();
        dialog_->setOption(QFileDialog::DontUseNativeDialog);
        dialog_->setOption(QFileDialog::HideNameFilterDetails);
        dialog_->setAcceptMode(QFileDialog::AcceptOpen);
        dialog_->setFileMode(QFileDialog::AnyFile);
        dialog_->setProxyModel(new FileListModel(dialog_.get()));
        const qsizetype bar = filter_.indexOf(QLatin1Char('|'));
        dialog_->setNameFilter(filter_.left(bar) + QStringLiteral(" (") + filter_.mid(bar + 1) +
                               QLatin1Char(')'));
    }
    QFileDialog& dialog = *dialog_;
    dialog.setDirectory(QDir::currentPath());
    // A name typed or a file picked in an earlier showing is not offered
    // again (a file still picked would be taken instead of a name typed); Qt's
    // dialog has no call that empties its name field or its choice.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
    for (const char* list : {"listView", "treeView"})
        if (auto* view = dialog.findChild<QAbstractItemView*>(QString::fromLatin1(list)))
            view->clearSelection();
    const int result = dialog.exec();
    // The list of completions of a typed name is a window of its own, which
    // would outlive the dialog and keep the activation.
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        completer->popup()->hide();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    return true;
}
