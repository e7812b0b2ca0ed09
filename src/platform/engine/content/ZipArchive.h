#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/Bytes.h"
#include "platform/engine/base/Json.h"

namespace ferro {

/// An open ZIP file. Any thread may use it; reads take turns. Whatever is wrong with the data throws DataError.
class ZipArchive {
public:
    struct Entry {
        std::string name;  ///< As stored, and so not to be trusted as a path.
        uint64_t size = 0;

        bool IsFolder() const { return name.ends_with('/'); }
    };

    /// The most that Read puts into memory.
    static constexpr uint64_t kMaxEntrySize = uint64_t{1} << 30;

    /// Both read the directory only. The password serves encrypted entries; plain ones are read whatever it is.
    static ZipArchive FromFile(const std::filesystem::path& path, std::string password = {});
    static ZipArchive FromMemory(Bytes content, std::string password = {});

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    void SetPassword(std::string password);

    /// In stored order. The other functions take an index into this list.
    const std::vector<Entry>& GetEntries() const;
    /// By the exact name.
    std::optional<size_t> Find(std::string_view name) const;

    Bytes Read(size_t index) const;
    /// Hands the content over piece by piece. Damage may show only after the last piece. `sink` must not use this
    /// archive.
    void Stream(size_t index, const std::function<void(ByteView)>& sink) const;

private:
    struct State;

    explicit ZipArchive(std::unique_ptr<State> state);

    std::unique_ptr<State> mState;
};

struct ZipFile {
    std::string name;
    Bytes content;
    bool compress = true;
};

/// A ZIP of these files in this order. Without a password the same files always give the same bytes; with one, every
/// entry is encrypted with AES-256 under a fresh salt. Throws DataError, as for two files of one name.
Bytes WriteZip(const std::vector<ZipFile>& files, const std::string& password = {});

}  // namespace ferro
