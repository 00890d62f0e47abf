#pragma once

#include "runtime/TextFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// Starts a save of `name` in a child process and kills it in the middle of
// the write, after its file is made and before it takes the name.
inline void KillMidSave(const std::filesystem::path& name) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child never returns into the test: a save that fails ends it
        // with another code.
        try {
            TextFile file = TextFile::CreateReplacing(name);
            file.WriteLine(std::string(10000, 'x'));
            raise(SIGKILL);
        } catch (...) {
        }
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}
