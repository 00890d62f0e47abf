#include "BusCalls.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <algorithm>

namespace {

// The bridge's connection to the accessibility bus, and the path under which
// it answers for every object of the program.
const QString BusName = QStringLiteral("a11y");
const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");

const QString TextCalls = QStringLiteral("org.a11y.atspi.Text");
const QString EditCalls = QStringLiteral("org.a11y.atspi.EditableText");
const QString ActionCalls = QStringLiteral("org.a11y.atspi.Action");
const QString PropertyCalls = QStringLiteral("org.freedesktop.DBus.Properties");

// One action as the bus describes it: name, description, key binding.
struct TBusAction {
    QString Name;
    QString Description;
    QString KeyBinding;
};

QDBusArgument& operator<<(QDBusArgument& argument, const TBusAction& action) {
    argument.beginStructure();
    argument << action.Name << action.Description << action.KeyBinding;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TBusAction& action) {
    argument.beginStructure();
    argument >> action.Name >> action.Description >> action.KeyBinding;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(TBusAction)

namespace {

// The object a call is addressed to: the last part of its path is the
// interface's id, or "root" for the application.
QAccessibleInterface* Addressee(const QDBusMessage& message) {
    const QString path = message.path();
    const QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (last == QLatin1String("root")) {
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    }
    bool number = false;
    const uint id = last.toUInt(&number);
    return number ? QAccessible::accessibleInterface(QAccessible::Id(id)) : nullptr;
}

// A control not shown, whose window or parent is hidden or that is hidden
// itself.
bool NotShown(QAccessibleInterface* control) {
    return control && control->object() != QCoreApplication::instance() &&
           control->state().invisible;
}

int Clamped(const QVariant& value, int size) {
    return std::clamp(value.toInt(), 0, size);
}

// Stands before the bridge on the bus: bounds the arguments of the calls that
// need it and answers for the actions of controls not shown, then hands every
// call to the bridge.
class TBusBounds : public QDBusVirtualObject {
public:
    explicit TBusBounds(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), bridge_(bridge) {}

    QString introspect(const QString& path) const override {
        return bridge_ ? bridge_->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (!bridge_) {
            return false;
        }
        QAccessibleInterface* addressee = Addressee(message);
        if (addressee && NotShown(addressee) && AnswerForNoAction(message, connection)) {
            return true;
        }
        if (addressee && addressee->textInterface()) {
            Bound(message, addressee->textInterface()->characterCount());
        }
        return bridge_->handleMessage(message, connection);
    }

private:
    // The range of the extents asked for, and the length of a text inserted,
    // kept within the text. The message's arguments are shared with its
    // copies, so the bridge reads them bounded.
    static void Bound(const QDBusMessage& message, int size) {
        QList<QVariant> arguments = message.arguments();
        const QString call = message.member();
        if (message.interface() == TextCalls && call == QLatin1String("GetRangeExtents") &&
            arguments.size() == 3) {
            const int start = Clamped(arguments[0], size);
            const int end = arguments[1].toInt() == -1 ? size : Clamped(arguments[1], size);
            arguments[0] = start;
            arguments[1] = std::max(start, end);
        } else if (message.interface() == EditCalls && call == QLatin1String("InsertText") &&
                   arguments.size() == 3) {
            arguments[2] = std::clamp(arguments[2].toInt(), 0, int(arguments[1].toString().size()));
        } else {
            return;
        }
        QDBusMessage bounded = message;
        bounded.setArguments(arguments);
    }

    // A control not shown has no action: none is counted, named or done.
    static bool AnswerForNoAction(const QDBusMessage& message, const QDBusConnection& connection) {
        const QString call = message.member();
        if (message.interface() == PropertyCalls && call == QLatin1String("Get") &&
            message.arguments().size() == 2 && message.arguments()[0].toString() == ActionCalls &&
            message.arguments()[1].toString() == QLatin1String("NActions")) {
            return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(0))));
        }
        if (message.interface() != ActionCalls) {
            return false;
        }
        if (call == QLatin1String("GetNActions")) {
            return connection.send(message.createReply(0));
        }
        if (call == QLatin1String("DoAction")) {
            return connection.send(message.createReply(false));
        }
        if (call == QLatin1String("GetActions")) {
            return connection.send(message.createReply(QVariant::fromValue(QList<TBusAction>())));
        }
        if (call == QLatin1String("GetName") || call == QLatin1String("GetLocalizedName") ||
            call == QLatin1String("GetDescription") || call == QLatin1String("GetKeyBinding")) {
            return connection.send(message.createReply(QString()));
        }
        return false;
    }

    QPointer<QDBusVirtualObject> bridge_;
};

// Puts the bounds before the bridge once it has registered on the bus.
void PutBoundsBeforeBridge() {
    QDBusConnection bus(BusName);
    if (!bus.isConnected()) {
        return;
    }
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(ObjectsPath));
    if (!bridge || dynamic_cast<TBusBounds*>(bridge)) {
        return;
    }
    static const bool registered = [] {
        qDBusRegisterMetaType<TBusAction>();
        qDBusRegisterMetaType<QList<TBusAction>>();
        return true;
    }();
    Q_UNUSED(registered);
    bus.unregisterObject(ObjectsPath, QDBusConnection::UnregisterTree);
    if (!bus.registerVirtualObject(ObjectsPath, new TBusBounds(bridge), QDBusConnection::SubPath)) {
        bus.registerVirtualObject(ObjectsPath, bridge, QDBusConnection::SubPath);
    }
}

// The bridge registers on the bus as accessibility becomes active, after it
// has told its observers; the bounds follow once that is done.
class TActivationWatcher : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), PutBoundsBeforeBridge,
                                      Qt::QueuedConnection);
        }
    }
};

} // namespace

namespace Accessible {

void BoundBusCalls() {
    static TActivationWatcher watcher;
    static const bool installed = [] {
        QAccessible::installActivationObserver(&watcher);
        return true;
    }();
    Q_UNUSED(installed);
    watcher.accessibilityActiveChanged(QAccessible::isActive());
}

} // namespace Accessible
