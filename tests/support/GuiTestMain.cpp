#include "platform/Fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

QtMessageHandler ForwardedHandler = nullptr;

// The offscreen platform reports features it lacks on every window; those
// lines say nothing about the program.
void FilterPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("This plugin does not support")))
        return;
    ForwardedHandler(type, context, text);
}

} // namespace

int main(int argc, char* argv[]) {
    ForwardedHandler = qInstallMessageHandler(FilterPlatformNoise);
    QApplication application(argc, argv);
    LoadFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
