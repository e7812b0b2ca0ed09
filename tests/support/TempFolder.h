#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ferro {

/// A new folder in the temporary folder, removed with all its content when this goes, or when the process ends by
/// `exit` before that.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& Path() const { return mPath; }
    std::string operator/(std::string_view relative) const { return mPath + "/" + std::string(relative); }

    /// Creates the folders on the way and returns the file's full path.
    std::string Write(std::string_view relative, std::string_view content) const;
    /// Empty for a missing file.
    std::string Read(std::string_view relative) const;
    bool Has(std::string_view relative) const { return std::filesystem::exists(*this / relative); }
    /// Every path below it, relative and sorted, one a line; empty when it is empty.
    std::string Listing() const;

    /// Removes the folders of those that stand, for a process about to end without unwinding, as the new run of a test
    /// program that runs one test in a process of its own does: it has made its test's folders again.
    static void RemoveAll();

private:
    std::string mPath;
};

/// Where no runtime folder is named for the session, the sound library makes one of its own in the temporary folder,
/// linked from the home folder, and leaves it; this gives it one below the build folder instead, for this process and
/// those that it starts. Called before anything sounds, and before anything keeps the environment to put it back.
void KeepTheSoundLibraryOutOfTheTemporaryFolder();

}  // namespace ferro
