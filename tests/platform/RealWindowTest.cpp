#include "support/GuiTest.h"

namespace {

using RealWindowTest = ZetTest;

TEST_F(RealWindowTest, ErrorBoxButtonCarriesNoIcon) {
    auto okIconless = std::make_shared<bool>(false);
    auto box = ExpectModal(
        [okIconless](QWidget* modal) {
            QAbstractButton* ok = static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok);
            *okIconless = ok->icon().isNull();
            Click(ok);
        },
        "QMessageBox");
    Application().ShowException("File not found");
    ASSERT_TRUE(box->Seen);
    EXPECT_TRUE(*okIconless);
}

} // namespace
