#pragma once

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "storage/QuestionBank.h"

#include <cstdint>

// The editor: a wizard on one window that takes the number of questions, the
// number of answers and then each question of a new test. It is the
// application's main window: closing it ends the program.
class TForm1 : public TForm {
public:
    TForm1();

    void FormCreate();

    // The test being built: its counts, the answer ticked as correct on the
    // question screen (0 for none), the number of the question being entered
    // and the questions entered so far.
    std::int32_t DraftQuestionCount = 0;
    std::int32_t DraftVariantCount = 0;
    std::int32_t DraftCorrect = 0;
    std::int32_t DraftIndex = 0;
    QuestionBank DraftBank;
};

extern TForm1* Form1;
