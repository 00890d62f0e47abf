/*
 * Drives the program's windows as a user would, with mouse and key events, and deals with modal
 * windows from timers. A modal window opened by exec() blocks the test's own code but runs a
 * nested event loop, so the timer that ExpectModal armed beforehand fires there, records the
 * window and answers it. FailUnansweredModals runs a slower timer beside it and closes what nobody
 * answered; answersUnderWay keeps it from interfering while an answer runs. ZetTest builds and
 * removes the windows around each test.
 */
#include "GuiTest.h"

#include "app/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns without running
    // the event loop, and one that came true during the last wait still counts.
    while (!condition()) {
        if (clock.elapsed() > milliseconds) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void Tick(QRadioButton* radioButton) {
    // The click lands 8 pixels from the left edge because the centre of a wide radio button can
    // lie beyond its text, where a click does not tick it.
    QTest::mouseClick(radioButton, Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, radioButton->height() / 2));
}

void ChooseMenu(QMenuBar* menuBar, const QString& menu, const QString& item) {
    QAction* top = nullptr;
    for (QAction* action : menuBar->actions()) {
        if (action->text() == menu) {
            top = action;
        }
    }
    // A failed ASSERT leaves only ChooseMenu; the calling test goes on.
    ASSERT_NE(top, nullptr) << menu.toStdString();
    QTest::mouseClick(menuBar, Qt::LeftButton, Qt::NoModifier,
                      menuBar->actionGeometry(top).center());
    QMenu* popup = top->menu();
    ASSERT_TRUE(WaitUntil([popup] { return popup->isVisible(); }));
    QAction* command = nullptr;
    for (QAction* action : popup->actions()) {
        if (action->text() == item) {
            command = action;
        }
    }
    ASSERT_NE(command, nullptr) << item.toStdString();
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                      popup->actionGeometry(command).center());
}

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        // The character travels as the event's text, so it needs no key code of its own.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}

void TypeInto(QWidget* field, const QString& text) {
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
    TypeText(field, text);
}

QList<QWindow*> ActivatedBy(const std::function<void()>& action) {
    QList<QWindow*> activated;
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [&activated](QWindow* window) {
            if (window) {
                activated << window;
            }
        });
    action();
    QWidget marker;
    marker.setWindowTitle(QStringLiteral("marker"));
    marker.resize(20, 20);
    marker.show();
    marker.activateWindow();
    EXPECT_TRUE(WaitUntil([&marker] { return marker.isActiveWindow(); }));
    // The handler writes to a local list, so it is cut off before the list is returned; the
    // marker's own activation was recorded too and is taken out next.
    QObject::disconnect(watch);
    activated.removeAll(marker.windowHandle());
    return activated;
}

ModalRecord RecordOf(QWidget* modal) {
    ModalRecord record;
    record.Seen = true;
    record.ClassName = QString::fromLatin1(modal->metaObject()->className());
    record.Title = modal->windowTitle();
    record.OtherWindowsBlocked = modal->windowModality() == Qt::ApplicationModal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        record.Text = box->text();
        record.Icon = box->icon();
    }
    return record;
}

namespace {

// How many answers of ExpectModal are under way: an answer may take its time
// with the window it was given.
int answersUnderWay = 0;

// Counts the showings of top-level windows: a window kept and shown again,
// as the open dialog is, is a new showing that nobody has had time to answer.
class ShowingCounter : public QObject {
public:
    using QObject::QObject;
    int Showings = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType() &&
            static_cast<QWidget*>(object)->isWindow()) {
            ++Showings;
        }
        // False lets the event go on to its receiver; the filter only counts.
        return false;
    }
};

} // namespace

std::shared_ptr<ModalRecord> ExpectModal(std::function<void(QWidget*)> answer,
                                         const char* className) {
    auto record = std::make_shared<ModalRecord>();
    auto* poll = new QTimer(qApp);
    // The handler's copy of record keeps it alive; a use count of 1 means that this copy is the
    // last one.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, record, answer, className] {
        // Nobody waits for the record any more: stop watching.
        if (record.use_count() == 1) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || (className && !modal->inherits(className))) {
            return;
        }
        // Stopped before answering, since an answer may run the event loop and would otherwise be
        // called again for the same window. deleteLater puts off the deletion because the handler
        // of this very timer is still running.
        poll->stop();
        poll->deleteLater();
        *record = RecordOf(modal);
        ++answersUnderWay;
        const auto answered = qScopeGuard([] { --answersUnderWay; });
        if (answer) {
            answer(modal);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Click(box->button(QMessageBox::Ok));
        } else {
            modal->close();
        }
    });
    poll->start(10);
    return record;
}

void FailUnansweredModals(int turns) {
    struct Watch {
        QPointer<QWidget> seen;
        int sightings = 0;
        // The test this watch failed last: its later modal windows follow from
        // that failure and are closed sooner.
        const ::testing::TestInfo* failed = nullptr;
        int showing = 0;
    };
    auto* counter = new ShowingCounter(qApp);
    qApp->installEventFilter(counter);
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [watch = std::make_shared<Watch>(), turns, counter] {
        QWidget* modal = QApplication::activeModalWidget();
        // A different window, a new showing or an answer under way starts the count again from
        // zero.
        if (!modal || !modal->isVisible() || answersUnderWay > 0 || modal != watch->seen ||
            counter->Showings != watch->showing) {
            watch->seen = modal;
            watch->showing = counter->Showings;
            watch->sightings = 0;
            return;
        }
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const int patience = test && test == watch->failed ? std::min(turns, 3) : turns;
        // The first sighting only sets the count to 0, so with 30 turns of 100 ms the test fails
        // about 3 seconds after the window was first seen, and with a patience of 3 after about
        // 0.3 seconds.
        if (++watch->sightings < patience) {
            return;
        }
        const ModalRecord record = RecordOf(modal);
        ADD_FAILURE() << "a modal window that nobody answered: " << record.ClassName.toStdString()
                      << " \"" << record.Title.toStdString() << "\" \"" << record.Text.toStdString()
                      << '"';
        watch->failed = test;
        // Forgotten, so that a window still open after this is counted afresh.
        watch->seen = nullptr;
        watch->sightings = 0;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            // reject() ends the dialog directly, whereas close() first asks its closeEvent, which
            // may refuse.
            dialog->reject();
        } else {
            modal->close();
        }
    });
    timer->start(100);
}

std::shared_ptr<ModalRecord> ExpectMessageBox() {
    return ExpectModal({}, "QMessageBox");
}

std::shared_ptr<ModalRecord> ExpectOpenDialog(const QString& fileName) {
    return ExpectModal(
        [fileName](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (fileName.isEmpty()) {
                dialog->reject();
                return;
            }
            // The name field is found by the object name it has in Qt's own widget dialog; a
            // native dialog has no such child.
            auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameField, nullptr);
            nameField->setFocus();
            nameField->setText(fileName);
            QTest::keyClick(nameField, Qt::Key_Return);
        },
        "QFileDialog");
}

void PrintTo(const TickCase& tick, std::ostream* out) {
    *out << "answer " << tick.Ticked << " of " << tick.Variants;
}

std::vector<TickCase> EveryTick() {
    std::vector<TickCase> ticks;
    for (int variants = 2; variants <= 4; ++variants) {
        // Gives 2 + 3 + 4 = 9 cases, from {2, 1} to {4, 4}.
        for (int ticked = 1; ticked <= variants; ++ticked) {
            ticks.push_back({variants, ticked});
        }
    }
    return ticks;
}

void ZetTest::SetUp() {
    application_ = std::make_unique<TApplication>(QStringLiteral("/usr/bin/zet"));
    CreateWindows(*application_);
}

void ZetTest::TearDown() {
    // Asked anew after each close, as modal windows can lie one above another. They go before
    // DeleteWindows, and the application object goes last.
    for (QWidget* modal = QApplication::activeModalWidget(); modal;
         modal = QApplication::activeModalWidget()) {
        modal->close();
    }
    DeleteWindows();
    application_.reset();
}
