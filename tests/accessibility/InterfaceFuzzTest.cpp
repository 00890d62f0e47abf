// Every call of the program's accessible interfaces, as any program on the
// user's accessibility bus may make it: random offsets, boundaries, ranges,
// texts, indices and action names, on the question box and the fields holding
// random texts (blanks, 255 characters, combining marks, empty), from a fixed
// seed and for a fixed count. Each call must answer within a few seconds,
// without a crash, and keep within the text it answers about.
#include "runner/RunnerFixture.h"

#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"
#include "support/AnswerBound.h"

#include <QAccessible>
#include <QMenuBar>
#include <climits>
#include <random>
#include <set>

namespace {

constexpr unsigned Seed = 20270104;
constexpr int Rounds = 1000;
constexpr int CallsPerRound = 60;

// Random values, most of them where bounds matter.
class TRandom {
public:
    int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine_); }

    // An offset for a text of `size` characters.
    int Offset(int size) {
        const int edges[] = {INT_MIN,  INT_MIN + 1, -2,       -1,          0,      1,
                             size - 1, size,        size + 1, INT_MAX - 1, INT_MAX};
        switch (Below(4)) {
        case 0:
            return edges[Below(int(std::size(edges)))];
        case 1:
            return std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(engine_);
        default:
            return std::uniform_int_distribution<int>(-3, size + 3)(engine_);
        }
    }

    QAccessible::TextBoundaryType Boundary() {
        const QAccessible::TextBoundaryType boundaries[] = {
            QAccessible::CharBoundary,     QAccessible::WordBoundary,
            QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
            QAccessible::LineBoundary,     QAccessible::NoBoundary};
        return boundaries[Below(int(std::size(boundaries)))];
    }

    // A text of up to `longest` characters: blanks, letters, combining marks,
    // digits, punctuation and characters outside the basic plane.
    QString Text(int longest = 255) {
        switch (Below(6)) {
        case 0:
            return QString();
        case 1:
            return QString(longest, QLatin1Char(' '));
        case 2:
            return QString(longest, QChar(0x44F));
        default:
            break;
        }
        static const QString pieces[] = {
            QStringLiteral(" "),      QStringLiteral("  "),         QStringLiteral("а"),
            QStringLiteral("Москва"), QStringLiteral("\u0301"),     QStringLiteral("е\u0308"),
            QStringLiteral("2"),      QStringLiteral("?"),          QStringLiteral(". "),
            QStringLiteral(","),      QStringLiteral("'"),          QStringLiteral("\t"),
            QStringLiteral("x"),      QStringLiteral("\U0001F600"), QStringLiteral("-")};
        QString text;
        const int length = Below(longest + 1);
        while (text.size() < length) {
            text += pieces[Below(int(std::size(pieces)))];
        }
        return text.left(length);
    }

    // An action name: one the interface offers, one of Qt's, or none at all.
    QString Action(const QStringList& offered) {
        const QString names[] = {QAccessibleActionInterface::pressAction(),
                                 QAccessibleActionInterface::toggleAction(),
                                 QAccessibleActionInterface::setFocusAction(),
                                 QAccessibleActionInterface::showMenuAction(),
                                 QString(),
                                 QStringLiteral("\u0301x")};
        if (!offered.isEmpty() && Below(2) == 0) {
            return offered[Below(int(offered.size()))];
        }
        return names[Below(int(std::size(names)))];
    }

private:
    std::mt19937 engine_{Seed};
};

// The actions Qt's interfaces know, whether they offer them or not.
QStringList KnownActions() {
    return {QAccessibleActionInterface::pressAction(),
            QAccessibleActionInterface::toggleAction(),
            QAccessibleActionInterface::setFocusAction(),
            QAccessibleActionInterface::showMenuAction(),
            QAccessibleActionInterface::increaseAction(),
            QAccessibleActionInterface::decreaseAction(),
            QAccessibleActionInterface::scrollUpAction(),
            QAccessibleActionInterface::scrollDownAction(),
            QAccessibleActionInterface::scrollLeftAction(),
            QAccessibleActionInterface::scrollRightAction(),
            QAccessibleActionInterface::previousPageAction(),
            QAccessibleActionInterface::nextPageAction()};
}

// The question box and the fields that may take any text: every one but the
// question count's, whose every change to a text that is not a number shows
// a message box, as typing it does.
QList<QWidget*> FreeTextControls() {
    return {Form3->Memo1, Form1->Edit2, Form1->Edit3, Form1->Edit4,
            Form1->Edit5, Form1->Edit6, Form2->Edit1, Form1->ComboBox1->lineEdit()};
}

void SetText(QWidget* control, const QString& text) {
    if (auto* memo = dynamic_cast<TMemo*>(control)) {
        memo->SetText(text);
    } else {
        static_cast<QLineEdit*>(control)->setText(text);
    }
}

// Every interface of the five windows' tree, menus included.
std::vector<QAccessibleInterface*> AllInterfaces() {
    std::vector<QAccessibleInterface*> found;
    std::set<QAccessibleInterface*> seen;
    std::vector<QAccessibleInterface*> toVisit;
    for (QWidget* form : std::initializer_list<QWidget*>{Form1, Form2, Form3, Form4, Form5}) {
        toVisit.push_back(QAccessible::queryAccessibleInterface(form));
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            toVisit.push_back(QAccessible::queryAccessibleInterface(widget));
        }
    }
    while (!toVisit.empty()) {
        QAccessibleInterface* next = toVisit.back();
        toVisit.pop_back();
        if (!next || !next->isValid() || !seen.insert(next).second) {
            continue;
        }
        found.push_back(next);
        for (int i = 0; i < next->childCount(); ++i) {
            toVisit.push_back(next->child(i));
        }
    }
    return found;
}

std::string Named(QAccessibleInterface* accessible, const char* call) {
    QObject* object = accessible->object();
    return std::string(call) + " on " +
           (object ? object->metaObject()->className() : "an interface without an object") + " \"" +
           accessible->text(QAccessible::Name).toStdString() + '"';
}

class InterfaceFuzzTest : public RunnerTest {
protected:
    // A text call, checked to answer within the text.
    void TextCall(QAccessibleInterface* accessible, QAccessibleTextInterface* text) {
        const QString whole = bound_(Named(accessible, "text"),
                                     [&] { return text->text(0, text->characterCount()); });
        const int size = int(whole.size());
        const int offset = random_.Offset(size);
        int start = -2;
        int end = -2;
        const auto checkItem = [&](const char* call, const QString& item) {
            if (start == -1 && end == -1) {
                EXPECT_TRUE(item.isEmpty()) << Named(accessible, call) << " at " << offset;
                return;
            }
            EXPECT_TRUE(0 <= start && start <= end && end <= size)
                << Named(accessible, call) << " at " << offset << ": " << start << ", " << end;
            EXPECT_EQ(item, whole.mid(start, end - start)) << Named(accessible, call);
        };
        switch (random_.Below(12)) {
        case 0:
            checkItem("textAtOffset", bound_(Named(accessible, "textAtOffset"), [&] {
                          return text->textAtOffset(offset, random_.Boundary(), &start, &end);
                      }));
            break;
        case 1:
            checkItem("textBeforeOffset", bound_(Named(accessible, "textBeforeOffset"), [&] {
                          return text->textBeforeOffset(offset, random_.Boundary(), &start, &end);
                      }));
            break;
        case 2:
            checkItem("textAfterOffset", bound_(Named(accessible, "textAfterOffset"), [&] {
                          return text->textAfterOffset(offset, random_.Boundary(), &start, &end);
                      }));
            break;
        case 3: {
            const int to = random_.Offset(size);
            const QString part =
                bound_(Named(accessible, "text"), [&] { return text->text(offset, to); });
            EXPECT_LE(part.size(), size) << Named(accessible, "text");
            break;
        }
        case 4:
            bound_(Named(accessible, "characterRect"), [&] { return text->characterRect(offset); });
            break;
        case 5: {
            const int at = bound_(Named(accessible, "offsetAtPoint"), [&] {
                return text->offsetAtPoint(QPoint(random_.Offset(800), random_.Offset(600)));
            });
            EXPECT_TRUE(at >= -1 && at <= size) << Named(accessible, "offsetAtPoint");
            break;
        }
        case 6:
            bound_(Named(accessible, "attributes"),
                   [&] { return text->attributes(offset, &start, &end); });
            break;
        case 7:
            bound_(Named(accessible, "setSelection"), [&] {
                text->setSelection(random_.Below(3) - 1, offset, random_.Offset(size));
                return 0;
            });
            break;
        case 8:
            bound_(Named(accessible, "addSelection"), [&] {
                text->addSelection(offset, random_.Offset(size));
                return 0;
            });
            break;
        case 9:
            bound_(Named(accessible, "removeSelection"), [&] {
                text->removeSelection(random_.Below(3) - 1);
                return 0;
            });
            break;
        case 10:
            bound_(Named(accessible, "setCursorPosition"), [&] {
                text->setCursorPosition(offset);
                return 0;
            });
            break;
        default:
            bound_(Named(accessible, "scrollToSubstring"), [&] {
                text->scrollToSubstring(offset, random_.Offset(size));
                return 0;
            });
            break;
        }
        const int caret =
            bound_(Named(accessible, "cursorPosition"), [&] { return text->cursorPosition(); });
        const int count = text->characterCount();
        EXPECT_TRUE(caret >= 0 && caret <= count) << Named(accessible, "cursorPosition");
        for (int i = 0; i < text->selectionCount(); ++i) {
            text->selection(i, &start, &end);
            EXPECT_TRUE(0 <= start && start <= end && end <= count)
                << Named(accessible, "selection");
        }
    }

    void EditCall(QAccessibleInterface* accessible, QAccessibleEditableTextInterface* edit,
                  int size) {
        const int offset = random_.Offset(size);
        const QString inserted = random_.Text(random_.Below(2) == 0 ? 3 : 255);
        switch (random_.Below(3)) {
        case 0:
            bound_(Named(accessible, "deleteText"), [&] {
                edit->deleteText(offset, random_.Offset(size));
                return 0;
            });
            break;
        case 1:
            bound_(Named(accessible, "insertText"), [&] {
                edit->insertText(offset, inserted);
                return 0;
            });
            break;
        default:
            bound_(Named(accessible, "replaceText"), [&] {
                edit->replaceText(offset, random_.Offset(size), inserted);
                return 0;
            });
            break;
        }
    }

    // Every action is named and described; one that Qt knows is done only on
    // the question box and the fields, elsewhere it would press a button or
    // choose a command, open a window or end the program.
    void ActionCall(QAccessibleInterface* accessible, QAccessibleActionInterface* action,
                    bool mayAct) {
        const QStringList offered =
            bound_(Named(accessible, "actionNames"), [&] { return action->actionNames(); });
        const QString name = random_.Action(offered);
        bound_(Named(accessible, "localizedActionName"),
               [&] { return action->localizedActionName(name); });
        bound_(Named(accessible, "localizedActionDescription"),
               [&] { return action->localizedActionDescription(name); });
        bound_(Named(accessible, "keyBindingsForAction"),
               [&] { return action->keyBindingsForAction(name); });
        if (mayAct || !KnownActions().contains(name)) {
            bound_(Named(accessible, "doAction"), [&] {
                action->doAction(name);
                return 0;
            });
        }
    }

    void ValueCall(QAccessibleInterface* accessible, QAccessibleValueInterface* value) {
        bound_(Named(accessible, "currentValue"), [&] { return value->currentValue(); });
        bound_(Named(accessible, "maximumValue"), [&] { return value->maximumValue(); });
        bound_(Named(accessible, "minimumValue"), [&] { return value->minimumValue(); });
        bound_(Named(accessible, "minimumStepSize"), [&] { return value->minimumStepSize(); });
    }

    void InterfaceCall(QAccessibleInterface* accessible) {
        const QAccessible::Text kinds[] = {QAccessible::Name, QAccessible::Description,
                                           QAccessible::Value, QAccessible::Help,
                                           QAccessible::Accelerator};
        bound_(Named(accessible, "text of a kind"),
               [&] { return accessible->text(kinds[random_.Below(int(std::size(kinds)))]); });
        bound_(Named(accessible, "state"), [&] { return accessible->state().invisible; });
        bound_(Named(accessible, "rect"), [&] { return accessible->rect(); });
        const int count = accessible->childCount();
        // The bus asks for no child before the first: a negative index is
        // answered by the bridge itself.
        bound_(Named(accessible, "child"),
               [&] { return accessible->child(random_.Below(count + 3)); });
        bound_(Named(accessible, "childAt"),
               [&] { return accessible->childAt(random_.Offset(1280), random_.Offset(1024)); });
        bound_(Named(accessible, "focusChild"), [&] { return accessible->focusChild(); });
        bound_(Named(accessible, "parent"), [&] { return accessible->parent(); });
    }

    TRandom random_;
    TAnswerBound bound_{std::chrono::seconds(5)};
};

TEST_F(InterfaceFuzzTest, EveryCallAnswersAtOnceWithinItsText) {
    const QList<QWidget*> controls = FreeTextControls();
    const std::set<QObject*> mayAct(controls.begin(), controls.end());
    int textCalls = 0;
    for (int round = 0; round < Rounds; ++round) {
        QWidget* holder = controls[random_.Below(int(controls.size()))];
        SetText(holder, random_.Text());
        const std::vector<QAccessibleInterface*> interfaces = AllInterfaces();
        for (int call = 0; call < CallsPerRound; ++call) {
            QAccessibleInterface* accessible =
                random_.Below(2) == 0
                    ? QAccessible::queryAccessibleInterface(holder)
                    : interfaces[std::size_t(random_.Below(int(interfaces.size())))];
            if (!accessible->isValid()) {
                continue;
            }
            InterfaceCall(accessible);
            if (QAccessibleTextInterface* text = accessible->textInterface()) {
                TextCall(accessible, text);
                ++textCalls;
                QAccessibleEditableTextInterface* edit = accessible->editableTextInterface();
                if (edit && mayAct.count(accessible->object())) {
                    EditCall(accessible, edit, text->characterCount());
                }
            }
            if (QAccessibleActionInterface* action = accessible->actionInterface()) {
                ActionCall(accessible, action, mayAct.count(accessible->object()) > 0);
            }
            if (QAccessibleValueInterface* value = accessible->valueInterface()) {
                ValueCall(accessible, value);
            }
        }
    }
    EXPECT_GT(textCalls, Rounds * CallsPerRound / 3);
}

} // namespace
