#include "Display.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef ZET_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

[[maybe_unused]] bool Named(const char* variable) {
    const char* const value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

#ifdef Q_OS_LINUX
// The platforms Qt tries, in its order: those named in QT_QPA_PLATFORM,
// separated by ";", or else Wayland in a Wayland session, or else X11.
std::vector<std::string> PlatformsTried() {
    if (Named("QT_QPA_PLATFORM")) {
        std::vector<std::string> names;
        const std::string_view list = std::getenv("QT_QPA_PLATFORM");
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(';', start), list.size());
            names.emplace_back(list.substr(start, end - start));
            start = end + 1;
        }
        return names;
    }
    const char* const session = std::getenv("XDG_SESSION_TYPE");
    if (Named("WAYLAND_DISPLAY") ||
        (session != nullptr && std::string_view(session) == "wayland")) {
        return {"wayland", "xcb"};
    }
    return {"xcb"};
}

enum class XServer { Answers, Refuses, Silent };

// How long an X server may take to answer a new connection.
constexpr std::chrono::seconds XServerPatience(5);

// Asks the X server at DISPLAY whether it lets this user in and has the
// screen DISPLAY names, through a connection of our own, closed at once. The
// connection is made on a thread of its own, which is left waiting where the
// server never answers: the program then ends.
XServer AskXServer() {
#ifdef ZET_HAVE_XCB
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    std::thread([answer] {
        int screen = 0;
        xcb_connection_t* const connection = xcb_connect(nullptr, &screen);
        const bool in = xcb_connection_has_error(connection) == 0 && screen >= 0 &&
                        screen < xcb_setup_roots_length(xcb_get_setup(connection));
        xcb_disconnect(connection);
        answer->set_value(in);
    }).detach();
    if (answered.wait_for(XServerPatience) != std::future_status::ready) {
        return XServer::Silent;
    }
    return answered.get() ? XServer::Answers : XServer::Refuses;
#else
    return Named("DISPLAY") ? XServer::Answers : XServer::Refuses;
#endif
}
#endif

// The toolkit's messages while its platform starts, kept until it has
// started: a platform that cannot start ends the program with one line of
// our own instead.
struct HeldMessage {
    QtMsgType Type;
    std::string File;
    int Line;
    std::string Function;
    std::string Category;
    QString Text;
};

std::vector<HeldMessage> HeldMessages;
const char* NoDisplayLine = "";

[[noreturn]] void EndWithoutDisplay() {
    std::fputs(NoDisplayLine, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt's answer to a platform that cannot start is a fatal message and an
    // abort.
    if (type == QtFatalMsg) {
        EndWithoutDisplay();
    }
    const auto copy = [](const char* text) { return std::string(text != nullptr ? text : ""); };
    HeldMessages.push_back({type, copy(context.file), context.line, copy(context.function),
                            copy(context.category), text});
}

} // namespace

bool DisplayAvailable() {
#ifdef Q_OS_LINUX
    const std::vector<std::string> platforms = PlatformsTried();
    if (platforms.front() != "xcb") {
        return true;
    }
    switch (AskXServer()) {
    case XServer::Answers:
        return true;
    case XServer::Refuses:
        // Qt goes on to the next platform named, if there is one.
        return platforms.size() > 1;
    case XServer::Silent:
        return false;
    }
    return false;
#else
    return true;
#endif
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, const char* noDisplay) {
    NoDisplayLine = noDisplay;
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    // A platform can start without a screen (linuxfb without a frame
    // buffer), and no window can be placed then.
    if (QGuiApplication::primaryScreen() == nullptr) {
        EndWithoutDisplay();
    }
    for (const HeldMessage& message : HeldMessages) {
        const auto text = [](const std::string& part) {
            return part.empty() ? nullptr : part.c_str();
        };
        const QMessageLogContext context(text(message.File), message.Line, text(message.Function),
                                         text(message.Category));
        qt_message_output(message.Type, context, message.Text);
    }
    HeldMessages.clear();
    return application;
}
