/*
 * Creates and deletes the program's windows through two templates that take each global pointer by
 * reference, so that both change the global itself.
 */
#include "Windows.h"

#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "platform/Application.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

namespace {

template <class Form>
void Create(TApplication& application, Form*& reference, const char* name,
            const std::function<void(const char*)>& created) {
    application.CreateForm(reference);
    // Calling an empty std::function would throw.
    if (created) {
        created(name);
    }
}

template <class Form> void Delete(Form*& reference) {
    delete reference;
    reference = nullptr;
}

} // namespace

void CreateWindows(TApplication& application, const std::function<void(const char*)>& created) {
    Create(application, Form1, "Form1", created);
    Create(application, Form2, "Form2", created);
    Create(application, Form3, "Form3", created);
    Create(application, Form4, "Form4", created);
    Create(application, Form5, "Form5", created);
}

void DeleteWindows() {
    Delete(Form5);
    Delete(Form4);
    Delete(Form3);
    Delete(Form2);
    Delete(Form1);
    // The setting outlives the windows, and the next Form1 takes its background from it during
    // construction.
    ChosenColor = clBtnFace;
}
