#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The access control list of `name` as getfacl shows it, with numeric ids and
// without the header; empty where there is no getfacl.
inline std::string AccessListOf(const std::filesystem::path& name) {
    const std::string command =
        "getfacl --omit-header --numeric '" + name.string() + "' 2>/dev/null";
    std::string listing;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char piece[256];
        for (std::size_t count; (count = fread(piece, 1, sizeof piece, pipe)) > 0;) {
            listing.append(piece, count);
        }
        pclose(pipe);
    }
    return listing;
}
