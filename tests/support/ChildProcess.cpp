#include "support/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace ferro {
namespace {

constexpr int kLongestSilenceMs = 60'000;

int64_t ReadPeakMemory(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string word; status >> word;) {
        if (int64_t kilobytes = 0; word == "VmHWM:" && status >> kilobytes) return kilobytes * 1024;
    }
    return 0;
}

}  // namespace

std::string BuildPath(std::string_view relative) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / relative;
}

ChildProcess::ChildProcess(std::string_view program, std::vector<std::string> arguments,
                           std::vector<std::string> environment)
    : mProgram(program) {
    std::string path = BuildPath("bin/") + mProgram;
    std::vector<char*> words = {path.data()};
    for (std::string& argument : arguments) words.push_back(argument.data());
    words.push_back(nullptr);
    std::vector<char*> variables = MakeEnvironment(environment);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    const int failure = posix_spawn(&mId, path.c_str(), &actions, nullptr, words.data(), variables.data());
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    mPipe = ends[0];
    if (failure) throw std::system_error(failure, std::generic_category(), path);
}

// A variable that comes twice is read where it comes first, so each of those given replaces that of this process.
std::vector<char*> ChildProcess::MakeEnvironment(std::vector<std::string>& environment) {
    const auto name = [](std::string_view variable) { return variable.substr(0, variable.find('=') + 1); };
    const auto given = [&](std::string_view variable) {
        return std::ranges::any_of(environment, [&](std::string_view entry) { return name(entry) == name(variable); });
    };
    if (!given("TMPDIR=")) environment.push_back("TMPDIR=" + mTemporary.Path());
    std::vector<char*> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (!given(*variable)) variables.push_back(*variable);
    }
    for (std::string& variable : environment) variables.push_back(variable.data());
    variables.push_back(nullptr);
    return variables;
}

ChildProcess::~ChildProcess() {
    Signal(SIGKILL);
    if (mId) waitpid(mId, nullptr, 0);
    close(mPipe);
}

bool ChildProcess::ReadMore() {
    pollfd wanted{.fd = mPipe, .events = POLLIN};
    if (poll(&wanted, 1, kLongestSilenceMs) <= 0) return false;
    char piece[4096];
    const ssize_t count = read(mPipe, piece, sizeof piece);
    mClosed = count <= 0;
    if (!mClosed) mOutput.append(piece, count);
    // An ended process no longer shows its peak, and the one that the kernel keeps for it counts its parent's memory
    // from before it started; so the peak is read while it writes.
    if (mId) mPeak = std::max(mPeak, ReadPeakMemory(mId));
    return !mClosed;
}

bool ChildProcess::AwaitOutput(std::string_view text) {
    while (mOutput.find(text) == std::string::npos) {
        if (!ReadMore()) return false;
    }
    return true;
}

int ChildProcess::AwaitExit() {
    while (ReadMore()) continue;
    if (!mClosed || !mId) return -1;
    int status = 0;
    waitpid(std::exchange(mId, 0), &status, 0);
    if (!WIFEXITED(status)) return -1;
    EXPECT_EQ(mTemporary.Listing(), "") << "left in the temporary folder by " << mProgram;
    return WEXITSTATUS(status);
}

void ChildProcess::Signal(int signal) const {
    if (mId) kill(mId, signal);
}

int64_t ChildProcess::GetPeakMemory() const {
    return mId ? std::max(mPeak, ReadPeakMemory(mId)) : mPeak;
}

}  // namespace ferro
