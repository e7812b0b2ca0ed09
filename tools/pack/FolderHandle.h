#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// A folder held open by its handle. A name given to it is one entry of this folder, and no call follows a link that
/// stands there, so that what one call checks is what the next one writes, whatever is renamed meanwhile. Calls throw
/// std::system_error naming the entry by `shown`, the folder's path as messages show it.
class FolderHandle {
public:
    /// The folder at the path, reached as the system reads the path; none where nothing has that name.
    static std::optional<FolderHandle> Open(const std::filesystem::path& path);
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    ~FolderHandle();

    const std::filesystem::path& Shown() const { return mShown; }
    std::filesystem::path Shown(const std::string& name) const { return mShown / name; }
    int Get() const { return mHandle; }

    /// The entry's own status, a link's included; none where there is no such entry.
    std::optional<struct stat> Status(const std::string& name) const;
    /// The child folder; none where no folder has that name, for instance where a link or a file has it.
    std::optional<FolderHandle> Child(const std::string& name) const;
    /// The child folder, made where nothing has that name. Throws where a link or a file has it.
    FolderHandle MakeChild(const std::string& name) const;
    /// The names of the entries, sorted.
    std::vector<std::string> List() const;
    /// The content of the regular file; none where no regular file has that name.
    std::optional<Bytes> Read(const std::string& name) const;

    /// Writes the content into the side file `NAME.PID.part`, then renames that to the name, so that a reader finds
    /// the old content or the new. Where `mayReplace` is false, an entry that came meanwhile is left and this throws.
    /// A side file that cannot be finished is removed, also when a signal that RemoveSideFileOnSignals names stops
    /// the process.
    void Replace(const std::string& name, ByteView content, bool mayReplace) const;
    /// Removes the regular file if `isOwn` holds for the content of that very file, read just before.
    bool RemoveIf(const std::string& name, const std::function<bool(ByteView)>& isOwn) const;
    /// Removes the child folder if it is empty.
    bool RemoveIfEmpty(const std::string& name) const;
    /// Removes the regular file, a link or a folder of that name aside.
    bool RemoveFile(const std::string& name) const;

    /// Waits while another holder, in this process or another, holds the folder.
    /// Returns false at once where `wait` is false and the folder is held.
    bool Hold(bool wait) const;

private:
    FolderHandle(int handle, std::filesystem::path shown) : mHandle(handle), mShown(std::move(shown)) {}

    int mHandle = -1;
    std::filesystem::path mShown;
};

/// The side file of a file that this process writes.
std::string SideFileName(const std::string& name);
/// How long the name of the name's side file is at most, whichever process writes it.
size_t LongestSideFileName(const std::string& name);
/// NAME where the entry is named as the side file `NAME.PID.part` of some process.
std::optional<std::string> SideFileOwner(std::string_view entry);
/// The longest that a name may be in the folder, its side file's included.
size_t LongestName(const FolderHandle& folder);

/// Has SIGINT, SIGTERM, SIGHUP and SIGQUIT take away the side file that is being written before they end the process,
/// and a write beyond the process's limit of a file's size fail, as other failed writes do.
void RemoveSideFileOnSignals();

}  // namespace ferro
