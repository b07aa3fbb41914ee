// Runs a child process and kills it with SIGKILL after a given delay, for the
// tests that a save interrupted at any moment leaves the old file or the new
// one, never a mix.
#pragma once

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct TChildEnd {
    bool Killed = false;  // the kill came before the child finished
    int ExitCode = -1;  // when it finished by itself
};

// Starts argv[0] with argv; kills it after `delay` unless it has ended by
// then. A negative delay waits for the end.
inline TChildEnd RunAndKill(const std::vector<std::string>& argv, std::chrono::microseconds delay)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return {};
    TChildEnd end;
    int status = 0;
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            end.Killed = WIFSIGNALED(status);
            if (end.Killed)
                return end;
        }
    } else {
        waitpid(pid, &status, 0);
    }
    if (WIFEXITED(status))
        end.ExitCode = WEXITSTATUS(status);
    return end;
}

// The moments to kill at: `count` delays spread evenly over `duration`.
inline std::vector<std::chrono::microseconds> SpreadMoments(std::chrono::microseconds duration, int count)
{
    std::vector<std::chrono::microseconds> moments;
    for (int k = 0; k < count; ++k)
        moments.push_back(duration * (2 * k + 1) / (2 * count));
    return moments;
}
