// A writer process killed with SIGKILL at a chosen moment: it makes a known sequence
// of steps on a store, writing each finished step's number (4 bytes) to standard
// output, and the test counts the reports that arrived before and around the kill.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace lark::testing {

struct KilledRun {
    int reported = 0; // steps 0 .. reported-1 were reported as returned
    bool inOrder = true;
    bool timedOut = false;
};

// Starts `writer DB STEPS`, lets it report `killAfter` steps (0: kill at once), kills
// it and collects every report it managed to send.
inline KilledRun runWriterAndKill(const char* writer, const std::string& db, int killAfter, int steps)
{
    KilledRun run;
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe: " << errno;
        return run;
    }
    std::string stepsText = std::to_string(steps);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        const char* args[] = {writer, db.c_str(), stepsText.c_str(), nullptr};
        ::execv(writer, const_cast<char* const*>(args));
        ::_exit(127);
    }
    ::close(fds[1]);
    auto readSteps = [&](bool untilEnd) {
        int step;
        while (untilEnd || run.reported < killAfter) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0) {
                run.timedOut = true;
                return;
            }
            ssize_t n = ::read(fds[0], &step, sizeof step);
            if (n == 0) {
                return; // the writer is gone
            }
            if (n != static_cast<ssize_t>(sizeof step)) {
                run.inOrder = false; // a 4-byte pipe write is atomic; a torn one is a fault
                return;
            }
            run.inOrder = run.inOrder && step == run.reported;
            ++run.reported;
        }
    };
    readSteps(false);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    readSteps(true); // reports already in the pipe when the kill landed
    ::close(fds[0]);
    return run;
}

} // namespace lark::testing
