#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Things other than a plain file that a name can lead to, made for the tests
// of what the reader refuses and what it bounds (POSIX only). Each returns
// the name it made, or an empty name where this system refuses.

inline constexpr std::uint64_t SixtyFourGigabytes = std::uint64_t(64) << 30;

// A named pipe that no program writes to.
inline std::filesystem::path MakeNamedPipe(const std::filesystem::path& name) {
    return mkfifo(name.c_str(), 0600) == 0 ? name : std::filesystem::path();
}

// A socket bound to the name and listening; the name stays a socket after it
// is closed.
inline std::filesystem::path MakeSocket(const std::filesystem::path& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.native().size() >= sizeof address.sun_path) {
        return {};
    }
    name.native().copy(address.sun_path, sizeof address.sun_path - 1);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return {};
    }
    const bool bound =
        bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(descriptor, 1) == 0;
    close(descriptor);
    return bound ? name : std::filesystem::path();
}

// A file of `size` bytes that holds `head` at its start and `tail` at its end
// and nothing but a hole between them.
inline std::filesystem::path MakeSparseFile(const std::filesystem::path& name, std::uint64_t size,
                                            const std::string& head, const std::string& tail) {
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return {};
    }
    const bool written =
        ftruncate(descriptor, static_cast<off_t>(size)) == 0 &&
        pwrite(descriptor, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
        pwrite(descriptor, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())) ==
            static_cast<ssize_t>(tail.size());
    return close(descriptor) == 0 && written ? name : std::filesystem::path();
}
