#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/base/Text.h"
#include "platform/engine/content/Importer.h"
#include "platform/engine/content/ZipArchive.h"

namespace ferro {

/// The files of a bundle, before any is an asset. It never changes once made, so any thread may use it.
class BundleFiles {
public:
    static constexpr std::string_view kDescription = "bundle.json";
    /// The most that the files of one bundle may inflate to together.
    static constexpr uint64_t kMostContent = uint64_t{256} << 20;

    struct File {
        std::string path;
        std::string name;                    ///< Without folder and ending.
        const Importer* importer = nullptr;  ///< None for a file that is no asset itself.

        /// Whether the ending alone tells that its first asset is of that type.
        bool Holds(const TypeInfo& type) const { return importer && importer->GetType().IsA(type); }
    };

    using Reader = std::function<Bytes(size_t index)>;

    /// Throws DataError when files of these sizes would hold more than kMostContent.
    static void CheckContentSize(uint64_t total);

    /// `name` serves when bundle.json gives none. Both throw DataError; the second before it inflates anything when
    /// the archive's directory claims more than kMostContent.
    BundleFiles(std::string name, const std::vector<std::string>& paths, Reader read);
    BundleFiles(std::string name, ZipArchive archive);

    const std::string& GetName() const { return mName; }
    /// What bundle.json calls the main asset; empty when it does not say.
    const std::string& GetMainName() const { return mMainName; }
    /// In stored order. The other functions take and give indices into this list.
    const std::vector<File>& GetFiles() const { return mFiles; }

    /// The asset files that answer to a short name, a path or a path without its ending, in any case.
    std::span<const size_t> Match(std::string_view name) const;

    /// Reads the file and takes the first step of its import. Throws DataError.
    AssetMaker Decode(size_t index) const;

private:
    BundleFiles(std::string name, const std::shared_ptr<ZipArchive>& archive);

    void AddFile(const std::string& path);
    void ReadDescription();
    std::optional<Bytes> Read(std::string_view path) const;

    std::string mName;
    std::string mMainName;
    std::vector<File> mFiles;
    Reader mRead;
    TextMap<size_t> mByPath;
    TextMap<std::vector<size_t>> mByAssetName;
    TextMap<Json> mOptions;
};

}  // namespace ferro
