#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <string>

class TForm;

// The application object: the list of forms with the main form among them,
// the title, the start-up flag that keeps the main form hidden, the end of the
// program and the default error box.
class TApplication {
public:
    // `programPath` is the executable's path, from which the title is derived.
    explicit TApplication(const QString& programPath);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Creates a form; the first form created becomes the main form.
    // `reference` is set once the constructor has returned, so it is still
    // null while the form's own constructor (and its creation handler) runs.
    template <class Form> void CreateForm(Form*& reference) { reference = new Form(); }

    // Called by every form as it is constructed and destroyed. `show` shows
    // the form as the form itself does; Run calls it for the main form.
    void AddForm(TForm* form, std::function<void()> show);
    void RemoveForm(TForm* form);

    // Shows the main form if ShowMainForm is still set, then runs the event
    // loop until Terminate. The result is the process's exit code, always 0.
    int Run();

    // Asks the event loop to end once the running handler returns. A second
    // request while one is pending changes nothing.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Shows a failure's message (bytes of the ANSI code page): a full stop is
    // appended when its last character's code is above that of "."; the box
    // carries the title, the stop icon and one OK, and all windows of the
    // program are disabled while it is open.
    void ShowException(const std::string& ansiMessage);

    TForm* MainForm() const { return mainForm_; }
    const QString& Title() const { return title_; }
    const QIcon& Icon() const { return icon_; }

    // Whether Run shows the main form.
    bool ShowMainForm = true;

private:
    QString title_;
    QIcon icon_;
    TForm* mainForm_ = nullptr;
    std::function<void()> showMainForm_;
    bool terminated_ = false;
};

// The one application object of the process.
TApplication& Application();

// The simple message box: the application title as caption, no icon, one OK.
void ShowMessage(const QString& text);

// The title for an executable: its file name without folder and from the first
// full stop on, its first character in capitals and the rest in lower case
// ("QUIZ.EXE" gives "Quiz", "zet" gives "Zet").
QString ApplicationTitle(const QString& programPath);

// The text the error box shows for a message: a full stop appended when the
// message's last byte is above ".".
std::string WithFullStop(std::string ansiMessage);
