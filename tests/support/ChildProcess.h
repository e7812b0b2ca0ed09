#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempFolder.h"

namespace ferro {

/// A path below the build folder, such as "sample/package".
std::string BuildPath(std::string_view relative);

/// One of the build's programs, running. If it outlives this, it is killed. Every wait is bounded in wall time.
/// It has a temporary folder of its own, which goes with this: a program that ends by itself must leave it empty, or
/// the current test fails.
class ChildProcess {
public:
    /// `environment` holds "NAME=value" entries that it has beside those of this process, or in place of them.
    ChildProcess(std::string_view program, std::vector<std::string> arguments,
                 std::vector<std::string> environment = {});
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    /// False when the program ends, or falls silent, without having written `text`.
    [[nodiscard]] bool AwaitOutput(std::string_view text);
    /// The exit status; -1 when it was ended by a signal or does not end.
    int AwaitExit();
    void Signal(int signal) const;

    /// Standard output and standard error, as far as they have been awaited.
    const std::string& Output() const { return mOutput; }
    /// The most memory it has held so far, in bytes. Once it has ended, the most that it held when it last wrote.
    int64_t GetPeakMemory() const;

private:
    bool ReadMore();
    std::vector<char*> MakeEnvironment(std::vector<std::string>& environment);

    std::string mProgram;
    TempFolder mTemporary;
    pid_t mId = 0;
    int mPipe = -1;
    bool mClosed = false;
    std::string mOutput;
    int64_t mPeak = 0;
};

}  // namespace ferro
