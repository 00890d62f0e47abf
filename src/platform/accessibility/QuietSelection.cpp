#include "QuietSelection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <functional>

namespace {

// Tab selects the whole text of the field it enters, and leaving the field
// drops the selection. Qt does both before it tells screen readers that the
// focus came or went, and tells them of the selection first: Orca then reads
// the text selected or "unselected" apart from the field, as a change. So the
// field is selected and unselected here with the toolkit's notices of it held
// back: screen readers read the text, selected, with the field as the focus
// arrives, and nothing as it leaves. `focusTaker` is the control the focus
// goes to: the field itself or the drop-down whose text it is.
class TQuietSelection : public QObject {
public:
    TQuietSelection(QWidget* focusTaker, QLineEdit* field) : QObject(focusTaker), field_(field) {
        focusTaker->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* focusTaker, QEvent* event) override {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) {
            return false;
        }
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (event->type() == QEvent::FocusIn &&
            (focus->reason() == Qt::TabFocusReason || focus->reason() == Qt::BacktabFocusReason)) {
            QFocusEvent entered(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(focusTaker, &entered);
            if (!field_->text().isEmpty() && !field_->hasSelectedText()) {
                Quietly([this] { field_->selectAll(); });
            }
            return true;
        }
        if (event->type() == QEvent::FocusOut && focus->reason() != Qt::PopupFocusReason &&
            focus->reason() != Qt::ActiveWindowFocusReason && field_->hasSelectedText()) {
            Quietly([this] { field_->deselect(); });
        }
        return false;
    }

private:
    // The field's text control tells the field, which tells screen readers.
    void Quietly(const std::function<void()>& change) {
        QObject* control = nullptr;
        for (QObject* child : field_->children()) {
            if (child->inherits("QWidgetLineControl")) {
                control = child;
            }
        }
        {
            const QSignalBlocker quiet(control);
            change();
        }
        field_->update();
    }

    QLineEdit* field_;
};

} // namespace

void SelectOnTabQuietly(QWidget* focusTaker, QLineEdit* field) {
    new TQuietSelection(focusTaker, field);
}
