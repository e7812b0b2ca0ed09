#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace ferro {

/// The log files of one run: "<name>.log", then "<name>_1.log" and so on. "log.in" tells the next run their name.
/// Its owner serialises the calls.
class LogFiles {
public:
    explicit LogFiles(std::string name) : mName(std::move(name)) {}

    /// Moves the last run's files aside. Returns why that failed; lines can be appended all the same.
    std::optional<std::string> Begin(std::string folder);
    /// Flushed at once. The line is dropped while there is no folder or the file cannot be opened.
    void Append(std::string_view line, int linesPerFile);

    const std::string& GetFolder() const { return mFolder; }
    const std::string& GetCurrentFile() const { return mCurrentFile; }

private:
    std::string mName;
    std::string mFolder;
    std::string mCurrentFile;
    std::ofstream mStream;
    int mLineCount = 0;
    int mFileIndex = 0;
};

}  // namespace ferro
