#include "Names.h"

#include "ControlInterfaces.h"
#include "platform/Controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Calls `follow` now and after every change of the label's caption. A label
// may name several controls: each one follows its caption.
void OnEveryCaption(TLabel* label, QWidget* control, std::function<void(QWidget*)> follow) {
    follow(control);
    TNotifyEvent earlier = std::move(label->OnCaptionChange);
    label->OnCaptionChange = [earlier, control = QPointer<QWidget>(control), follow] {
        if (earlier) {
            earlier();
        }
        if (control) {
            follow(control);
        }
    };
}

void FollowCaption(QWidget* control, TLabel* label, std::function<QString()> name) {
    OnEveryCaption(label, control, [name](QWidget* named) { named->setAccessibleName(name()); });
}

} // namespace

void SetAccessibleName(QWidget* control, const QString& name) {
    Accessible::InstallControlInterfaces();
    control->setAccessibleName(name);
}

void NameAfter(QWidget* control, TLabel* label) {
    FollowCaption(control, label, [label] { return label->text(); });
    if (qobject_cast<QRadioButton*>(control)) {
        Accessible::ReadWithButton(label);
    }
    // A field's label is its buddy (without an access letter in the caption
    // the buddy changes nothing else): screen readers read it as the field's
    // label, and not once more among the texts a window shows as it opens.
    if (qobject_cast<QLineEdit*>(control)) {
        label->setBuddy(control);
    }
    // On this platform a drop-down's name is the text it shows: screen
    // readers read what it is for from the label it is labelled by, which
    // lies beside it (on the same parent) and is a label of Qt's. The
    // caption's label may lie elsewhere, so an unseen label beside the
    // drop-down carries its caption. Its field, where the focus is, is named
    // after the caption too, for a reader that tells where the focus is.
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        if (box->lineEdit()) {
            FollowCaption(box->lineEdit(), label, [label] { return label->text(); });
        }
        auto* beside = new QLabel(box->parentWidget());
        beside->hide();
        beside->setBuddy(box);
        OnEveryCaption(label, beside, [label](QWidget* unseen) {
            static_cast<QLabel*>(unseen)->setText(label->text());
        });
    }
}

void NameAfter(QWidget* control, const QString& word, TLabel* label) {
    FollowCaption(control, label,
                  [word, label] { return word + QLatin1Char(' ') + label->text(); });
}

void NameAfterNumber(QWidget* control, const QString& word, TLabel* label) {
    FollowCaption(control, label, [word, label] {
        const QString caption = label->text().trimmed();
        return word + QLatin1Char(' ') + caption.mid(caption.lastIndexOf(QLatin1Char(' ')) + 1);
    });
}

void NameAfterField(QWidget* control, const QString& name, TEdit* field) {
    const auto follow = [control = QPointer<QWidget>(control), name, field] {
        if (control) {
            control->setAccessibleName(
                field->Text().isEmpty() ? name : name + QStringLiteral(": ") + field->Text());
        }
    };
    follow();
    QObject::connect(field, &QLineEdit::textChanged, control, follow);
}

void DescribeWithField(QWidget* control, TLabel* label, TEdit* field) {
    const auto follow = [label, field](QWidget* described) {
        described->setAccessibleDescription(label->text() + QLatin1Char(' ') + field->Text());
    };
    OnEveryCaption(label, control, follow);
    QObject::connect(field, &QLineEdit::textChanged, control,
                     [control, follow] { follow(control); });
}

void LabelledBy(QWidget* control, std::initializer_list<TLabel*> labels) {
    // The captions are the description alone: screen readers read a button's
    // label as well, one of them at most, which would be read twice.
    const std::vector<TLabel*> all(labels.begin(), labels.end());
    for (TLabel* label : all) {
        OnEveryCaption(label, control, [all](QWidget* described) {
            QStringList captions;
            for (TLabel* each : all) {
                captions << each->text();
            }
            described->setAccessibleDescription(captions.join(QStringLiteral(". ")));
        });
    }
}

void ReadCurrentItemOnEntry(QListWidget* list) {
    // Qt tells screen readers of the list taking the focus, and of its current
    // item only when that changes; the item is told once the list's own
    // focus has gone out.
    class TEntryWatcher : public QObject {
    public:
        explicit TEntryWatcher(QListWidget* list) : QObject(list), list_(list) {
            list->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::FocusIn) {
                QMetaObject::invokeMethod(
                    this, [this] { TellCurrent(); }, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        void TellCurrent() {
            if (list_->hasFocus() && list_->currentRow() >= 0 && QAccessible::isActive()) {
                QAccessibleEvent event(list_, QAccessible::Focus);
                event.setChild(list_->currentRow());
                QAccessible::updateAccessibility(&event);
            }
        }

        QListWidget* list_;
    };
    new TEntryWatcher(list);
}

void ReadChoiceOnChange(QComboBox* box) {
    // Qt tells screen readers of the change as a new name of the drop-down,
    // which Orca passes over, and of no item chosen: the item is told as the
    // focus in the list it belongs to, as when the list is open. Orca reads a
    // drop-down taking the focus by its label alone, so the item chosen is
    // told the same way once the drop-down's own focus has gone out.
    const auto tellChoice = [box = QPointer<QComboBox>(box)] {
        if (box && box->currentIndex() >= 0 && box->hasFocus() && !box->view()->isVisible() &&
            QAccessible::isActive()) {
            QAccessibleEvent event(box->view(), QAccessible::Focus);
            event.setChild(box->currentIndex());
            QAccessible::updateAccessibility(&event);
        }
    };
    QObject::connect(box, &QComboBox::currentIndexChanged, box, tellChoice);
    class TEntryWatcher : public QObject {
    public:
        TEntryWatcher(QComboBox* box, std::function<void()> tell)
            : QObject(box), tell_(std::move(tell)) {
            box->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::FocusIn) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                    QMetaObject::invokeMethod(this, tell_, Qt::QueuedConnection);
                }
            }
            return false;
        }

    private:
        std::function<void()> tell_;
    };
    new TEntryWatcher(box, tellChoice);
}
