// Times a program from its start to its first window on the X server of
// $DISPLAY, mapped and then painted, from outside the program.
//
//   zet_bench_startup PROGRAM [ARGUMENT...]
//
// Prints one line: milliseconds from the start to the map of the program's
// first top-level window, milliseconds to its first painted frame, and the
// program's peak resident memory (VmHWM, kilobytes) at that moment; then ends
// the program. A window counts as painted once the pixels near two opposite
// corners no longer show the root window's colour, so the server's root must be
// of one colour (Xvfb -br).

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Patience = std::chrono::seconds(30);

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

[[noreturn]] void Fail(const char* message) {
    std::fprintf(stderr, "zet_bench_startup: %s\n", message);
    std::exit(1);
}

// The bytes of the pixel at (x, y) of `window`, or nothing while it cannot be
// read.
std::optional<std::uint32_t> Pixel(xcb_connection_t* connection, xcb_window_t window, int x,
                                   int y) {
    const ReplyPointer<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 1, 1, ~0u),
        nullptr));
    if (!reply || xcb_get_image_data_length(reply.get()) < 1) {
        return std::nullopt;
    }
    std::uint32_t pixel = 0;
    const int length = xcb_get_image_data_length(reply.get());
    std::memcpy(&pixel, xcb_get_image_data(reply.get()),
                std::min<std::size_t>(sizeof pixel, static_cast<std::size_t>(length)));
    return pixel;
}

long PeakResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void CheckStillRunning(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        Fail("the program ended before it showed a window");
    }
}

// Waits for the first top-level window mapped on the root after `start`.
xcb_window_t WaitForMap(xcb_connection_t* connection, pid_t pid, Clock::time_point start) {
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() - start < Patience) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const std::unique_ptr<xcb_generic_event_t, FreeReply> owned(event);
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect) {
                    return map->window;
                }
            }
        }
        if (xcb_connection_has_error(connection)) {
            Fail("lost the connection to the X server");
        }
        poll(&descriptor, 1, 5);
        CheckStillRunning(pid);
    }
    Fail("no window was mapped in time");
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zet_bench_startup PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        Fail("cannot connect to the X server of $DISPLAY");
    }
    fcntl(xcb_get_file_descriptor(connection), F_SETFD, FD_CLOEXEC);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t root = screens.data->root;
    const std::optional<std::uint32_t> background = Pixel(connection, root, 0, 0);
    if (!background) {
        Fail("cannot read the root window");
    }
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        Fail("cannot start the program");
    }
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }

    const xcb_window_t window = WaitForMap(connection, pid, start);
    const double mapped = MillisecondsSince(start);
    const ReplyPointer<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry) {
        Fail("the window went away");
    }
    const int right = geometry->width - 3;
    const int bottom = geometry->height - 3;
    for (;;) {
        const std::optional<std::uint32_t> topLeft = Pixel(connection, window, 2, 2);
        const std::optional<std::uint32_t> bottomRight = Pixel(connection, window, right, bottom);
        if (topLeft && bottomRight && *topLeft != *background && *bottomRight != *background) {
            break;
        }
        if (Clock::now() - start > Patience) {
            Fail("the window was not painted in time");
        }
        CheckStillRunning(pid);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double painted = MillisecondsSince(start);
    const long peakKilobytes = PeakResidentKilobytes(pid);

    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    std::printf("%.2f %.2f %ld\n", mapped, painted, peakKilobytes);
    return 0;
}
