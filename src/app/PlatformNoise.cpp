/*
 * Puts a filter in front of Qt's current message handler; installing it twice would make the
 * filter forward to itself without end.
 */
#include "PlatformNoise.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler ForwardedHandler = nullptr;

void LeaveOutNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("This plugin does not support"))) {
        return;
    }
    ForwardedHandler(type, context, text);
}

} // namespace

void FilterOffscreenNoise() {
    ForwardedHandler = qInstallMessageHandler(LeaveOutNoise);
}
