#pragma once

#include "Colors.h"
#include "Events.h"
#include "Fonts.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>

class QMenuBar;

// Which buttons a form's title bar carries.
enum class TBorderIcons {
    None,              // caption only: no system menu, no icon, no buttons
    SystemMenuAndClose // system menu, window icon and close box
};

// A top-level window of the program with a single, fixed border and a client
// area of a fixed size (the menu bar, if any, lies above it). Controls are
// placed on Client() at pixel positions. A form is created once and only ever
// shown and hidden until the program ends.
class TForm : public QWidget {
public:
    TForm(const QString& caption, int clientWidth, int clientHeight, TBorderIcons borderIcons,
          const TFont& font);
    ~TForm() override;

    // The surface the form's controls are placed on.
    QWidget* Client() const { return client_; }

    // The menu bar, created the first time it is asked for.
    QMenuBar* Menu();

    // The background colour of the client area. Controls without a colour of
    // their own (labels, radio buttons) show it.
    void SetColor(TColor color);
    TColor Color() const { return color_; }

    // Where the form appears the first time it is shown: its outer top-left
    // corner at a fixed screen position. Without one it is centred on the
    // desktop. From then on it keeps whatever position it has.
    void SetFirstPosition(QPoint outerTopLeft) { firstPosition_ = outerTopLeft; }

    // Keeps the form off the taskbar, where the window system allows it, so
    // that the program has one entry there: the window it is worked from.
    void KeepOffTaskbar() { offTaskbar_ = true; }

    // Makes the form visible, raised and active, and brings it back when it is
    // minimised; nothing happens when it is visible already and not minimised
    // (it is neither raised nor activated).
    void Show();

    // Makes the form invisible; its controls keep their state, and the control
    // that had the focus has it again when the form is next shown. Nothing
    // happens when the form is hidden already.
    void Hide();

    // Runs OnClose; then ends the program if this is the main form, and hides
    // the form otherwise.
    void Close();

    TNotifyEvent OnClose;

protected:
    // The window system's close request is a Close.
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceForFirstShow();
    void RestoreFocus();

    QWidget* client_;
    QMenuBar* menu_ = nullptr;
    TColor color_ = clBtnFace;
    std::optional<QPoint> firstPosition_;
    QPointer<QWidget> focusOnHide_;
    bool shownBefore_ = false;
    bool offTaskbar_ = false;
};
