/*
 * Starts the test run: FilterOffscreenNoise comes before the QApplication, while
 * FailUnansweredModals needs it to exist.
 */
#include "app/PlatformNoise.h"
#include "platform/Fonts.h"
#include "support/GuiTest.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    FilterOffscreenNoise();
    QApplication application(argc, argv);
    LoadFonts();
    ::testing::InitGoogleTest(&argc, argv);
    FailUnansweredModals();
    return RUN_ALL_TESTS();
}
