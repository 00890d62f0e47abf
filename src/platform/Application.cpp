#include "Application.h"

#include "Ansi.h"
#include "Dialogs.h"
#include "Locale.h"

#include <QApplication>
#include <QFileInfo>
#include <QProxyStyle>
#include <QStyleFactory>
#include <csignal>
#include <utility>

namespace {

TApplication* TheApplication = nullptr;

// The toolkit's style, except that the buttons of its dialogs and message
// boxes show their captions only: on some desktops they carry icons (a green
// tick on OK) that no button of the program's own windows has.
class PlainButtonsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void UsePlainButtons() {
    if (dynamic_cast<PlainButtonsStyle*>(QApplication::style())) {
        return;
    }
    QApplication::setStyle(
        new PlainButtonsStyle(QStyleFactory::create(QApplication::style()->name())));
}

} // namespace

TApplication& Application() {
    Q_ASSERT(TheApplication);
    return *TheApplication;
}

QString ApplicationTitle(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    const qsizetype stop = name.indexOf(QLatin1Char('.'));
    if (stop >= 0) {
        name.truncate(stop);
    }
    return name.left(1).toUpper() + name.mid(1).toLower();
}

std::string WithFullStop(std::string ansiMessage) {
    if (!ansiMessage.empty() && static_cast<unsigned char>(ansiMessage.back()) > '.') {
        ansiMessage += '.';
    }
    return ansiMessage;
}

TApplication::TApplication(const QString& programPath)
    : title_(ApplicationTitle(programPath)), icon_(QStringLiteral(":/zet/zet.ico")) {
    Q_ASSERT(!TheApplication);
    TheApplication = this;
    // Hiding the last visible window, as switching between the runner and the
    // editor does, must not end the program: only Terminate does.
    QApplication::setQuitOnLastWindowClosed(false);
#ifdef SIGXFSZ
    // A file that outgrows the size limit fails its write, which a save
    // reports as a full disk, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    UsePlainButtons();
    LoadToolkitTranslations();
}

TApplication::~TApplication() {
    TheApplication = nullptr;
}

void TApplication::AddForm(TForm* form, std::function<void()> show) {
    if (!mainForm_) {
        mainForm_ = form;
        showMainForm_ = std::move(show);
    }
}

void TApplication::RemoveForm(TForm* form) {
    if (mainForm_ == form) {
        mainForm_ = nullptr;
        showMainForm_ = nullptr;
    }
}

int TApplication::Run() {
    if (ShowMainForm && mainForm_) {
        showMainForm_();
    }
    if (!terminated_) {
        QApplication::exec();
    }
    return 0;
}

void TApplication::Terminate() {
    if (terminated_) {
        return;
    }
    terminated_ = true;
    QApplication::exit(0);
}

void TApplication::ShowException(const std::string& ansiMessage) {
    ShowMessageBox(QMessageBox::Critical, title_, FromAnsi(WithFullStop(ansiMessage)));
}

void ShowMessage(const QString& text) {
    ShowMessageBox(QMessageBox::NoIcon, Application().Title(), text);
}
