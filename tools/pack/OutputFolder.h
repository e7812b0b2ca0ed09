#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// By resource path, which starts with "/".
using Outputs = std::map<std::string, Bytes>;

/// A folder that one run writes into. Its record, a hidden file, keeps for each `kind` of run (a platform, and what
/// the run makes) the files that it wrote, with their sizes and digests. A run writes nothing through a link, and
/// replaces only files that the record names; it takes away only the files of its own kind that it does not write
/// now, and of those only the ones whose content is still what was written. Another such object, in this process or
/// another, waits until this one is gone.
class OutputFolder {
public:
    /// `keepsEarlier`: files that earlier runs wrote stay, whether this one writes them or not.
    /// Waits for the folder while another run holds it. Throws std::system_error.
    OutputFolder(std::filesystem::path folder, std::string kind, bool keepsEarlier = false);
    OutputFolder(const OutputFolder&) = delete;
    ~OutputFolder();

    /// Throws DataError, naming the file, for a record that cannot be read and for outputs that may not be written.
    /// Writes nothing, so that a run that writes several folders checks all of them first.
    void Check(const Outputs& outputs);
    /// Checks, takes away what may be and writes. Names in one warning the files that it leaves though the record
    /// says they are no longer written. Throws as Check does, and std::system_error.
    void Write(const Outputs& outputs);

private:
    struct Written {
        /// Both unknown where the record holds only the name.
        std::optional<uintmax_t> size;
        std::string md5;
    };
    using Files = std::map<std::string, Written>;
    using Record = std::map<std::string, Files>;

    void Lock();
    void ReadRecord();
    void WriteRecord() const;
    /// What the outputs take the place of: the files of this kind that they no longer include.
    void Plan(const Outputs& outputs);
    void CheckPath(const std::string& path) const;
    bool IsNamed(const std::string& path) const;
    /// Whether the file or folder, at the resource path, will have gone once the earlier files are taken away.
    bool WillBeGone(const std::filesystem::path& file, const std::string& path) const;

    std::filesystem::path mFolder;
    std::string mKind;
    bool mKeepsEarlier;
    int mLock = -1;
    Record mRecord;
    /// Resource paths of the files that are taken away, and of those that are left though no run writes them.
    std::set<std::string> mRemoved;
    std::set<std::string> mLeft;
};

/// Writes a run's files into the folder; see OutputFolder.
void WriteOutputs(const Outputs& outputs, const std::filesystem::path& folder, const std::string& kind);

}  // namespace ferro
