#include "platform/engine/content/BundleFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace ferro {
namespace {

// The archive reads no entry past the size that its directory gives, so these sizes bound what the bundle inflates to.
std::vector<std::string> EntryNames(const ZipArchive& archive) {
    std::vector<std::string> names;
    uint64_t total = 0;
    for (const ZipArchive::Entry& entry : archive.GetEntries()) {
        names.push_back(entry.name);
        total += std::min(entry.size, BundleFiles::kMostContent + 1);  // So that no sum of claims overflows.
    }
    BundleFiles::CheckContentSize(total);
    return names;
}

}  // namespace

void BundleFiles::CheckContentSize(uint64_t total) {
    if (total <= kMostContent) return;
    throw DataError(
        fmt::format("its files inflate to more than {} bytes, the most that a bundle may hold", kMostContent));
}

BundleFiles::BundleFiles(std::string name, const std::vector<std::string>& paths, Reader read)
    : mName(std::move(name)), mRead(std::move(read)) {
    for (const std::string& path : paths) AddFile(path);
    ReadDescription();
}

BundleFiles::BundleFiles(std::string name, ZipArchive archive)
    : BundleFiles(std::move(name), std::make_shared<ZipArchive>(std::move(archive))) {}

BundleFiles::BundleFiles(std::string name, const std::shared_ptr<ZipArchive>& archive)
    : BundleFiles(std::move(name), EntryNames(*archive), [archive](size_t index) { return archive->Read(index); }) {}

void BundleFiles::AddFile(const std::string& path) {
    const size_t index = mFiles.size();
    const std::string key = ToLower(path);
    const auto [importer, endingLength] = Importer::ForFile(key);
    const size_t nameStart = path.rfind('/') + 1;
    const size_t nameEnd = path.size() - endingLength;

    mFiles.push_back({path, path.substr(nameStart, nameEnd - nameStart), importer});
    mByPath.try_emplace(key, index);
    if (!importer) return;
    mByAssetName[key].push_back(index);
    mByAssetName[key.substr(0, nameEnd)].push_back(index);
    if (nameStart > 0) mByAssetName[key.substr(nameStart, nameEnd - nameStart)].push_back(index);
}

void BundleFiles::ReadDescription() {
    const std::optional<Bytes> content = Read(kDescription);
    if (!content) return;
    try {
        const Json description = Json::Parse(AsText(*content));
        if (!description.IsObject()) throw DataError("it holds no object");
        mName = description["name"].AsString(mName);
        mMainName = description["main"].AsString("");
        for (const auto& [path, options] : description["files"].AsObject()) mOptions[ToLower(path)] = options;
    } catch (const DataError& failure) {
        throw DataError(std::string(kDescription) + ": " + failure.what());
    }
}

std::optional<Bytes> BundleFiles::Read(std::string_view path) const {
    const auto found = mByPath.find(ToLower(path));
    if (found == mByPath.end()) return std::nullopt;
    return mRead(found->second);
}

std::span<const size_t> BundleFiles::Match(std::string_view name) const {
    const auto found = mByAssetName.find(ToLower(name));
    if (found == mByAssetName.end()) return {};
    return found->second;
}

AssetMaker BundleFiles::Decode(size_t index) const {
    const File& file = mFiles.at(index);
    const auto options = mOptions.find(ToLower(file.path));
    // A file may name one sibling many times, and each time it is inflated anew.
    uint64_t inflated = 0;
    SourceFile source{
        .path = file.path,
        .bundle = mName,
        .name = file.name,
        .content = mRead(index),
        .options = options == mOptions.end() ? Json() : options->second,
        .readSibling =
            [&](std::string_view relativePath) {
                std::optional<Bytes> sibling =
                    Read((std::filesystem::path(file.path).parent_path() / relativePath).lexically_normal().native());
                if (sibling && (inflated += sibling->size()) > kMostContent) {
                    throw DataError(fmt::format("the files that it reads inflate to more than {} bytes", kMostContent));
                }
                return sibling;
            },
    };
    inflated = source.content.size();
    return file.importer->Decode(source);
}

}  // namespace ferro
