#include "app/PlatformNoise.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    FilterOffscreenNoise();
    QApplication application(argc, argv);
    LoadFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
