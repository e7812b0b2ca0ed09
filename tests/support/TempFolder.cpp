/*
 * Gives each test a scratch folder under a unique name and sees that it goes again. The
 * constructor enters the folder in a process-wide list, and the destructor takes it out and
 * deletes it. What is still listed when the process exits, or when RemoveAll is called, is deleted
 * from the list. The file helpers work on paths relative to the folder.
 */
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/engine/base/Files.h"
#include "support/ChildProcess.h"

namespace ferro {
namespace {

// Failures are dropped, since this runs in destructors, which must not throw.
void RemoveFolder(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

/// The paths of the folders that stand.
class Standing {
public:
    static Standing& Get() {
        static Standing standing;
        return standing;
    }

    void Add(const std::string& path) {
        const std::scoped_lock lock(mLock);
        mPaths.push_back(path);
    }
    void Forget(const std::string& path) {
        const std::scoped_lock lock(mLock);
        std::erase(mPaths, path);
    }
    void RemoveAll() {
        const std::scoped_lock lock(mLock);
        for (const std::string& path : mPaths) RemoveFolder(path);
        mPaths.clear();
    }

private:
    Standing() = default;
    // An exit in the middle of a test destroys no local variable; since this was made before any of the folders, it
    // goes after them.
    ~Standing() { RemoveAll(); }

    std::mutex mLock;
    std::vector<std::string> mPaths;
};

}  // namespace

TempFolder::TempFolder() : mPath(std::filesystem::temp_directory_path() / "ferro-XXXXXX") {
    Standing& standing = Standing::Get();
    // mkdtemp replaces the X's in place, so from here mPath is the real path. A failed attempt
    // throws before anything is listed.
    if (!mkdtemp(mPath.data())) throw std::system_error(errno, std::generic_category(), mPath);
    standing.Add(mPath);
}

TempFolder::~TempFolder() {
    Standing::Get().Forget(mPath);
    RemoveFolder(mPath);
}

void TempFolder::RemoveAll() {
    Standing::Get().RemoveAll();
}

std::string TempFolder::Write(std::string_view relative, std::string_view content) const {
    ReplaceFile(*this / relative, AsBytes(content));
    return *this / relative;
}

std::string TempFolder::Read(std::string_view relative) const {
    return std::string(AsText(ReadFile(*this / relative).value_or(Bytes())));
}

std::string TempFolder::Listing() const {
    std::vector<std::string> paths;
    std::error_code error;
    // With an error code, a failing step ends the walk without throwing, and the listing holds
    // what was found until then.
    for (std::filesystem::recursive_directory_iterator entry(mPath, error), end; !error && entry != end;
         entry.increment(error)) {
        paths.push_back(std::filesystem::relative(entry->path(), mPath));
    }
    // The file system gives entries in no fixed order, so sorting makes listings comparable.
    std::ranges::sort(paths);
    std::string listing;
    for (const std::string& path : paths) listing += path + "\n";
    return listing;
}

void KeepTheSoundLibraryOutOfTheTemporaryFolder() {
    // The final 0 keeps a PULSE_RUNTIME_PATH that is already set.
    if (!std::getenv("XDG_RUNTIME_DIR")) setenv("PULSE_RUNTIME_PATH", BuildPath("tests/sound-runtime").c_str(), 0);
}

}  // namespace ferro
