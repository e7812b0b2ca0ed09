/*
 * Works on files and folders through open folder handles and single entry names, so that a rename
 * further up the path does not lead a call elsewhere. Reading, listing and removing go straight to
 * an entry of the handle, while replacing writes a side file next to the target and renames it
 * over. For as long as that lasts, the side file's folder and name stand in file-wide variables,
 * from which a signal handler can remove it. The functions near the end build and take apart the
 * names of side files, so that a later run can recognise those left behind.
 */
#include "FolderHandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

namespace ferro {
namespace {

namespace fs = std::filesystem;

// O_NOFOLLOW covers the last part of a path alone, which is enough here since each name is one
// entry of an open folder.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A named pipe would hold the open.
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr std::string_view kSideEnding = ".part";

[[noreturn]] void Fail(std::string_view what, const fs::path& path, int cause = errno) {
    throw std::system_error(cause, std::generic_category(), fmt::format("cannot {} {}", what, path.string()));
}

// What a signal handler may read: the side file that is being written, if any, by its folder's handle.
int sSideFolder = -1;
char sSideName[NAME_MAX + 1];
volatile sig_atomic_t sWritingSide = 0;

void RemoveSideFileAndEnd(int signal) {
    if (sWritingSide) unlinkat(sSideFolder, sSideName, 0);
    // SA_RESETHAND has put back the usual action, which ends the process once this returns.
    raise(signal);
}

/// Publishes the side file for the handler while it lives.
class WritingSide {
public:
    WritingSide(int folder, const std::string& name) {
        // The flag is set last, so that a signal in between finds either no side file or a
        // complete name.
        sSideFolder = folder;
        std::snprintf(sSideName, sizeof sSideName, "%s", name.c_str());
        sWritingSide = 1;
    }
    WritingSide(const WritingSide&) = delete;
    ~WritingSide() { sWritingSide = 0; }
};

// False leaves the reason in errno for the caller. A short write goes on from where it stopped: of
// 10 bytes with 4 taken, the next call offers 6 from offset 4.
bool WriteAll(int file, ByteView content) {
    for (size_t done = 0; done < content.size();) {
        const ssize_t count = write(file, content.data() + done, content.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        // Such a write sets no errno, so one is given here; going round again could loop for ever.
        if (count == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

/// The content of the open file, which must be a regular one; none where it is not.
std::optional<Bytes> ReadOpen(int file, struct stat& status) {
    // The caller's status is filled even where the answer is none, which lets Read tell an entry
    // of another type from a file that failed.
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    Bytes content(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t count = read(file, content.data() + done, content.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) break;
        done += static_cast<size_t>(count);
    }
    content.resize(done);
    return content;
}

// Linux's process numbers stay below 2^22, so they have up to 7 digits.
constexpr size_t kLongestProcessNumber = 7;

bool IsDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<FolderHandle> FolderHandle::Open(const fs::path& path) {
    // No O_NOFOLLOW, unlike for the entries: the path may itself be or go through a link.
    const int handle = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0 && errno == ENOENT) return std::nullopt;
    if (handle < 0) Fail("open", path);
    return FolderHandle(handle, path);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : mHandle(std::exchange(other.mHandle, -1)), mShown(std::move(other.mShown)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
        // Closing the old handle also gives up a lock that Hold took on it.
        if (mHandle >= 0) close(mHandle);
        mHandle = std::exchange(other.mHandle, -1);
        mShown = std::move(other.mShown);
    }
    return *this;
}

FolderHandle::~FolderHandle() {
    if (mHandle >= 0) close(mHandle);
}

std::optional<struct stat> FolderHandle::Status(const std::string& name) const {
    struct stat status {};
    if (fstatat(mHandle, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return status;
    if (errno == ENOENT) return std::nullopt;
    Fail("look at", Shown(name));
}

std::optional<FolderHandle> FolderHandle::Child(const std::string& name) const {
    const int handle = openat(mHandle, name.c_str(), kFolderFlags);
    if (handle >= 0) return FolderHandle(handle, Shown(name));
    if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return std::nullopt;
    Fail("open", Shown(name));
}

FolderHandle FolderHandle::MakeChild(const std::string& name) const {
    // An existing entry is no failure yet: openat decides whether it is a folder.
    if (mkdirat(mHandle, name.c_str(), 0777) != 0 && errno != EEXIST) Fail("make", Shown(name));
    const int handle = openat(mHandle, name.c_str(), kFolderFlags);
    if (handle >= 0) return FolderHandle(handle, Shown(name));
    if (errno == ELOOP) Fail("write through the link", Shown(name));
    Fail("write into", Shown(name));
}

std::vector<std::string> FolderHandle::List() const {
    // The listing takes a handle of its own, so that this one stays at the start of nothing.
    const int listed = openat(mHandle, ".", kFolderFlags);
    DIR* folder = listed < 0 ? nullptr : fdopendir(listed);
    if (!folder) {
        if (listed >= 0) close(listed);
        Fail("list", mShown);
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(folder);
    std::ranges::sort(names);
    return names;
}

std::optional<Bytes> FolderHandle::Read(const std::string& name) const {
    const int file = openat(mHandle, name.c_str(), kReadFlags);
    // ENXIO comes from a socket, for instance. A pipe or a folder does open, and ReadOpen turns it
    // down by its type.
    if (file < 0 && (errno == ENOENT || errno == ELOOP || errno == ENXIO)) return std::nullopt;
    if (file < 0) Fail("read", Shown(name));
    struct stat status {};
    std::optional<Bytes> content = ReadOpen(file, status);
    const int cause = errno;
    close(file);
    if (!content && S_ISREG(status.st_mode)) Fail("read", Shown(name), cause);
    return content;
}

void FolderHandle::Replace(const std::string& name, ByteView content, bool mayReplace) const {
    const std::string side = SideFileName(name);
    // Published before the file exists, so that no signal falls between making it and naming it.
    // After the rename the name is gone, and a late signal finds nothing to unlink.
    const WritingSide published(mHandle, side);
    const int file = openat(mHandle, side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0) Fail("write", Shown(side));
    int cause = WriteAll(file, content) ? 0 : errno;
    // Some file systems report a failed write only at close, so the rename waits for it.
    if (close(file) != 0 && cause == 0) cause = errno;
    // With RENAME_NOREPLACE the kernel checks and renames in one step and gives EEXIST where the
    // name is taken.
    const unsigned flags = mayReplace ? 0 : RENAME_NOREPLACE;
    if (cause == 0 && renameat2(mHandle, side.c_str(), mHandle, name.c_str(), flags) == 0) return;
    if (cause == 0) cause = errno;
    unlinkat(mHandle, side.c_str(), 0);
    Fail("write", Shown(name), cause);
}

bool FolderHandle::RemoveIf(const std::string& name, const std::function<bool(ByteView)>& isOwn) const {
    const int file = openat(mHandle, name.c_str(), kReadFlags);
    if (file < 0) return false;
    struct stat read {};
    const std::optional<Bytes> content = ReadOpen(file, read);
    close(file);
    if (!content || !isOwn(*content)) return false;
    // The file that was read, not one that has taken its name since.
    const std::optional<struct stat> now = Status(name);
    if (!now || now->st_dev != read.st_dev || now->st_ino != read.st_ino) return false;
    if (unlinkat(mHandle, name.c_str(), 0) == 0) return true;
    Fail("remove", Shown(name));
}

bool FolderHandle::RemoveIfEmpty(const std::string& name) const {
    // Entries inside, a missing folder or any other failure all give false, and nothing is thrown.
    return unlinkat(mHandle, name.c_str(), AT_REMOVEDIR) == 0;
}

bool FolderHandle::RemoveFile(const std::string& name) const {
    const std::optional<struct stat> status = Status(name);
    if (!status || !S_ISREG(status->st_mode)) return false;
    if (unlinkat(mHandle, name.c_str(), 0) == 0) return true;
    Fail("remove", Shown(name));
}

bool FolderHandle::Hold(bool wait) const {
    // The lock belongs to the open folder and lasts until its handle closes. A signal that
    // interrupts the wait only starts it again.
    while (flock(mHandle, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (!wait && errno == EWOULDBLOCK) return false;
        if (errno != EINTR) Fail("lock", mShown);
    }
    return true;
}

std::string SideFileName(const std::string& name) {
    return fmt::format("{}.{}{}", name, getpid(), kSideEnding);
}

size_t LongestSideFileName(const std::string& name) {
    // For `a.txt` that is 5 + 1 + 7 + 5 = 18 bytes.
    return name.size() + 1 + kLongestProcessNumber + kSideEnding.size();
}

std::optional<std::string> SideFileOwner(std::string_view entry) {
    if (!entry.ends_with(kSideEnding)) return std::nullopt;
    entry.remove_suffix(kSideEnding.size());
    // `a.txt.42.part` is cut to `a.txt.42`, whose last dot gives `a.txt`. `a.part` has no number
    // and `.42.part` no name before it, so both give none.
    const size_t dot = entry.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || !IsDigits(entry.substr(dot + 1))) return std::nullopt;
    return std::string(entry.substr(0, dot));
}

size_t LongestName(const FolderHandle& folder) {
    const long longest = fpathconf(folder.Get(), _PC_NAME_MAX);
    // fpathconf gives -1 where it fails or knows no limit.
    return longest > 0 ? static_cast<size_t>(longest) : NAME_MAX;
}

void RemoveSideFileOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveSideFileAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    // A file that grows beyond what the process may write then fails as other writes do, and its side file goes.
    signal(SIGXFSZ, SIG_IGN);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // One that the caller has the process ignore, as nohup does, stays ignored.
        struct sigaction given {};
        if (sigaction(signal, nullptr, &given) == 0 && given.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
}

}  // namespace ferro
