#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FolderHandle.h"
#include "platform/engine/base/Bytes.h"
#include "platform/engine/base/Json.h"

namespace ferro {

/// By resource path, which starts with "/".
using Outputs = std::map<std::string, Bytes>;

/// A folder that one run writes into. Its record, a hidden file, keeps for each `kind` of run (a platform, and what
/// the run makes) the files that it wrote, with their sizes and digests. A run writes nothing through a link, and
/// replaces only files that are its own: named by the record, or holding what it writes. It takes away only the files
/// of its own kind that it does not write now, and of those only the ones that still hold what was written, and the
/// side files that runs cut short left beside the files of the record or of this run. Another such object, in this
/// process or another, waits until this one is gone.
class OutputFolder {
public:
    /// The folder is found once, as the system reads its path; later calls go by the handle that this opens.
    /// `keepsEarlier`: files that earlier runs wrote stay, whether this one writes them or not.
    /// Waits for the folder while another run holds it. Throws std::system_error.
    OutputFolder(std::filesystem::path folder, std::string kind, bool keepsEarlier = false);
    OutputFolder(const OutputFolder&) = delete;

    /// Throws DataError, naming the file, for a record that cannot be read and for outputs that may not be written.
    /// Writes nothing, so that a run that writes several folders checks all of them first.
    void Check(const Outputs& outputs);
    /// Checks, takes away what may be and writes. Names in one warning the files that it leaves though the record
    /// says they are no longer written. Throws as Check does, and std::system_error.
    void Write(const Outputs& outputs);

private:
    struct Content {
        uintmax_t size = 0;
        std::string md5;
        static Content Of(ByteView bytes);
        bool operator==(const Content&) const = default;
    };
    struct Written {
        /// What the file held when a run had written it; none where the record holds only the name.
        std::optional<Content> written;
        /// What a run was about to write in its place, from before it wrote until it had written.
        std::optional<Content> writing;
        bool Holds(ByteView bytes) const;
    };
    using Files = std::map<std::string, Written>;
    using Record = std::map<std::string, Files>;
    /// The folders on the way to a file, from the top down to the one that holds it.
    using Way = std::vector<FolderHandle>;

    /// What an entry of the record says that a file holds, if it says so.
    static std::optional<Content> ContentIn(const Json& entry);

    void Hold();
    void MakeFolder();
    /// None where there is no record. Throws DataError where there is one that cannot be read.
    std::optional<Bytes> ReadRecordFile() const;
    void ReadRecord();
    void WriteRecord() const;
    void CheckNames(const Outputs& outputs) const;
    /// What the outputs take the place of: the files of this kind that they no longer include.
    void Plan(const Outputs& outputs);
    void CheckPath(const std::string& path, ByteView content);
    [[noreturn]] void Refuse(const FolderHandle& folder, const std::string& name, std::string_view reason) const;
    bool IsNamed(const std::string& path, const std::string* except = nullptr) const;
    /// Whether the entry, at the resource path, will have gone once the earlier files are taken away.
    bool WillBeGone(const FolderHandle& folder, const std::string& name, const std::string& path) const;
    bool IsLeftSideFile(const std::string& path) const;
    /// The folders on the way to the file at the resource path, all reached through no link; none where one is not.
    std::optional<Way> Reach(const std::string& path) const;
    std::optional<Bytes> ReadAt(const std::string& path) const;
    void RemoveLeftSideFiles() const;
    void RemoveEarlier();
    /// Removes the folders of the way, from the bottom up, while they are empty.
    void RemoveEmptied(const std::string& path, const Way& way) const;
    void WriteAt(const std::string& path, ByteView content) const;
    /// Calls `act` for every kind's entry of each of these files.
    void ForEachEntryOf(const std::map<std::string, Content>& contents,
                        const std::function<void(const std::string&, Written&, const Content&)>& act);
    /// Where a run that was cut short had written the file before it stopped, what it was about to write is what the
    /// file was written with, so that it stays known once the entry says what this run is about to write.
    void TakeWhatWasWritten(const std::string& path, Written& entry) const;

    std::filesystem::path mFolder;
    std::string mKind;
    bool mKeepsEarlier;
    /// The folder, held, once it is there. Before, the nearest folder that holds it, and the names below that one.
    std::optional<FolderHandle> mHandle;
    std::optional<FolderHandle> mAbove;
    std::vector<std::string> mMissing;

    bool mHasRecord = false;
    /// Whether ferro-pack filled the folder before it kept a record there.
    bool mFilledWithoutRecord = false;
    Record mRecord;
    std::set<std::string> mWrites;
    /// Resource paths of the files that are taken away, and of those that are left though no run writes them.
    std::set<std::string> mRemoved;
    std::set<std::string> mLeft;
    /// Files that the record names, whose files are gone already.
    std::set<std::string> mGone;
    /// Outputs that take the place of a file that stands there now.
    std::set<std::string> mReplaced;
};

/// Writes a run's files into the folder; see OutputFolder.
void WriteOutputs(const Outputs& outputs, const std::filesystem::path& folder, const std::string& kind);

}  // namespace ferro
