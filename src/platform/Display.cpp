#include "Display.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPluginLoader>
#include <QStaticPlugin>
#include <QString>
#include <QStringList>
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

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

#ifdef ZET_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

#ifdef Q_OS_LINUX
std::string Environment(const char* variable) {
    const char* const value = std::getenv(variable);
    return value != nullptr ? value : "";
}

// What Qt reads from the environment to choose and open its platform, read
// as Qt reads it.
struct ToolkitChoice {
    // The platforms Qt tries, in its order, separated by ";", each with its
    // options after ":".
    std::string Platforms;
    std::string PluginFolder;
};

ToolkitChoice ReadToolkitChoice() {
    ToolkitChoice choice;
    // Qt's own choice is X11, after Wayland where there is a Wayland display
    // or session; a WAYLAND_DISPLAY that is set counts even when empty.
    choice.Platforms =
        std::getenv("WAYLAND_DISPLAY") != nullptr || Environment("XDG_SESSION_TYPE") == "wayland"
            ? "wayland;xcb"
            : "xcb";
    if (!Environment("QT_QPA_PLATFORM").empty()) {
        choice.Platforms = Environment("QT_QPA_PLATFORM");
    }
    choice.PluginFolder = Environment("QT_QPA_PLATFORM_PLUGIN_PATH");
    return choice;
}

// The names of the platforms in Qt's list, in its order, in lower case, the
// empty ones left out as Qt leaves them out.
std::vector<std::string> PlatformNames(std::string_view list) {
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        const std::string_view entry = list.substr(start, end - start);
        start = end + 1;
        const std::size_t first = entry.find_first_not_of(':');
        if (first == std::string_view::npos) {
            continue;
        }
        std::string name(entry.substr(first, entry.find(':', first) - first));
        std::transform(name.begin(), name.end(), name.begin(), [](char letter) {
            return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
        });
        names.push_back(std::move(name));
    }
    return names;
}

// Whether Qt finds a platform plugin of that name, where Qt looks for one.
bool HasPlatformPlugin(const std::string& name, const std::string& pluginFolder) {
    const QString wanted = QString::fromStdString(name);
    const auto isWanted = [&wanted](const QJsonObject& metaData) {
        if (metaData.value(QLatin1String("IID")).toString() !=
            QLatin1String("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3")) {
            return false;
        }
        const QJsonArray keys = metaData.value(QLatin1String("MetaData"))
                                    .toObject()
                                    .value(QLatin1String("Keys"))
                                    .toArray();
        return std::any_of(keys.begin(), keys.end(), [&wanted](const QJsonValue& key) {
            return key.toString().compare(wanted, Qt::CaseInsensitive) == 0;
        });
    };
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        if (isWanted(plugin.metaData())) {
            return true;
        }
    }
    QStringList folders;
    if (!pluginFolder.empty()) {
        folders.append(QString::fromLocal8Bit(pluginFolder.c_str()));
    }
    for (const QString& path : QCoreApplication::libraryPaths()) {
        folders.append(path + QLatin1String("/platforms"));
    }
    for (const QString& folder : folders) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            if (isWanted(QPluginLoader(file.absoluteFilePath()).metaData())) {
                return true;
            }
        }
    }
    return false;
}

// A text from outside, such as an X server's reason, made fit for one line of
// ours: no control characters, at most 200 characters, only plain ASCII.
std::string OneLine(std::string_view text) {
    std::string line;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7F || byte == ' ') {
            if (!line.empty() && line.back() != ' ') {
                line += ' ';
            }
        } else {
            line += byte < 0x80 ? character : '?';
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    constexpr std::size_t Longest = 200;
    if (line.size() > Longest) {
        line.resize(Longest);
    }
    return line;
}

enum class XAnswer { Answers, Refuses, Silent };

struct XServerAnswer {
    XAnswer Answer;
    std::string Reason;
};

// How long an X server may take to take a new connection and answer one
// request on it.
constexpr std::chrono::seconds XServerPatience(5);

// Asks the X server of DISPLAY whether it lets this user in, has the screen the name asks for and
// answers a request, through a connection of our own, closed at once. The connection is made on a
// thread of its own, which is left waiting where the server never answers: the program then ends.
XServerAnswer AskXServer() {
#ifdef ZET_HAVE_XCB
    // The X library writes the reason a server gives for refusing straight
    // to standard error; it is caught here and told in the program's line.
    std::fflush(stderr);
    const int reasons = memfd_create("zet-x-refusal", MFD_CLOEXEC);
    const int standardError = reasons >= 0 ? dup(STDERR_FILENO) : -1;
    const bool caught = standardError >= 0 && dup2(reasons, STDERR_FILENO) >= 0;

    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    std::thread([answer] {
        int screen = 0;
        xcb_connection_t* const connection = xcb_connect(nullptr, &screen);
        bool in = xcb_connection_has_error(connection) == 0 && screen >= 0 &&
                  screen < xcb_setup_roots_length(xcb_get_setup(connection));
        if (in) {
            // A server may complete the set-up and then answer no request,
            // as the first one Qt sends.
            xcb_get_input_focus_reply_t* const focus =
                xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
            in = focus != nullptr;
            std::free(focus);
        }
        xcb_disconnect(connection);
        answer->set_value(in);
    }).detach();
    const bool inTime = answered.wait_for(XServerPatience) == std::future_status::ready;

    std::string reason;
    if (caught) {
        dup2(standardError, STDERR_FILENO);
        char text[512];
        const ssize_t length = pread(reasons, text, sizeof text, 0);
        reason = OneLine(std::string_view(text, length > 0 ? std::size_t(length) : 0));
    }
    if (standardError >= 0) {
        close(standardError);
    }
    if (reasons >= 0) {
        close(reasons);
    }
    if (!inTime) {
        return {XAnswer::Silent, ""};
    }
    return answered.get() ? XServerAnswer{XAnswer::Answers, ""}
                          : XServerAnswer{XAnswer::Refuses, reason};
#else
    return {Environment("DISPLAY").empty() ? XAnswer::Refuses : XAnswer::Answers, ""};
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
std::string NoDisplayLine;

[[noreturn]] void EndWithoutDisplay() {
    std::fputs(NoDisplayLine.c_str(), stderr);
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

DisplayCheck CheckDisplay() {
    DisplayCheck check;
#ifdef Q_OS_LINUX
    const ToolkitChoice choice = ReadToolkitChoice();
    check.XDisplay = OneLine(Environment("DISPLAY"));
    bool refused = false;
    for (const std::string& platform : PlatformNames(choice.Platforms)) {
        if (platform == "xcb") {
            // A second "xcb" is the same server, with the same answer.
            if (refused) {
                continue;
            }
            const XServerAnswer answer = AskXServer();
            switch (answer.Answer) {
            case XAnswer::Answers:
                return check;
            case XAnswer::Silent:
                check.Available = false;
                return check;
            case XAnswer::Refuses:
                check.XRefusal = answer.Reason;
                refused = true;
                continue;
            }
        }
        // After a refusing X server Qt goes on to the next platform named;
        // before it, a platform this build has no plugin for is passed over.
        if (refused || HasPlatformPlugin(platform, choice.PluginFolder)) {
            return check;
        }
    }
    check.Available = !refused;
#endif
    return check;
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv,
                                               const std::string& noDisplay) {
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
