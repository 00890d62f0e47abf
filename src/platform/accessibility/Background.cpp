#include "Background.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* BackgroundProperty = "zetBackground";

} // namespace

void ShowAsBackground(QWidget* widget) {
    widget->setProperty(BackgroundProperty, true);
}

namespace Accessible {

bool IsBackground(const QWidget* widget) {
    return widget->property(BackgroundProperty).toBool();
}

} // namespace Accessible
