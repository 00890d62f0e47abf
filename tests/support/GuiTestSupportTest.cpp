/*
 * Tests the test support itself: the watch on unanswered modal windows, which the program's main
 * must have started, and the limit on address space.
 */
#include "support/AddressSpaceLimit.h"
#include "support/GuiTest.h"

#include "platform/Events.h"
#include "runtime/Exceptions.h"

#include <QApplication>
#include <gtest/gtest-spi.h>
#include <new>
#include <string>

namespace {

using GuiTestSupportTest = ZetTest;

TEST_F(GuiTestSupportTest, ModalWindowThatNobodyAnswersFailsTheTestAndIsClosed) {
    EXPECT_NONFATAL_FAILURE(Invoke([] { throw EInOutError(2); }),
                            "nobody answered: QMessageBox \"Zet\" \"File not found.\"");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(AddressSpaceLimitTest, AnAllocationBeyondItFails) {
#ifdef ZET_SHADOW_MEMORY
    GTEST_SKIP() << "a sanitizer's shadow memory leaves no room for a limit";
#endif
    // Nothing lifts the limit when this object goes, so it stays on the process.
    const AddressSpaceLimit limit(HostileTestAddressSpace);
    ASSERT_TRUE(limit.Applied);
    std::string text;
    EXPECT_THROW(text.reserve(HostileTestAddressSpace), std::bad_alloc);
}

} // namespace
