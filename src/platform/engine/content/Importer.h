#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/base/Bytes.h"
#include "platform/engine/scene/Fields.h"

// How the files of a bundle become assets. Each kind of asset registers an importer beside its class:
//
//     const Importer kImporter({".png", ".jpg"}, Texture2D::StaticType, [](SourceFile& file) -> AssetMaker {
//         return [image = DecodeImage(file.content)](ImportContext& context) { context.Add(MakeTexture(image)); };
//     });
//
// Both steps throw DataError for bad content; the bundle logs it with the file's name and gives no asset.
namespace ferro {

/// One file of a bundle, or a built-in one, as its importer gets it.
struct SourceFile {
    std::string path;    ///< Inside the bundle.
    std::string bundle;  ///< The name of the bundle, which a line that names the file names too.
    std::string name;    ///< The file's name without its ending.
    Bytes content;       ///< The importer may move from it.
    Json options;        ///< The file's entry under "files" in bundle.json; null without one.
    /// Another file of the same bundle, by a path relative to this one's folder. Only while decoding. Throws DataError
    /// once this file and what it has read hold more than a bundle may.
    std::function<std::optional<Bytes>(std::string_view relativePath)> readSibling;

    Json ParseJson() const { return Json::Parse(AsText(content)); }
};

/// What the second step of an import works with.
class ImportContext {
public:
    explicit ImportContext(AssetResolver resolver) : mResolver(std::move(resolver)) {}

    /// Hands over an asset of the file. One without a name gets the file's. All of them answer to the file's name too,
    /// the first before the others.
    void Add(Ref<Asset> asset) { mAssets.push_back(std::move(asset)); }
    const std::vector<Ref<Asset>>& GetAssets() const { return mAssets; }

    /// The asset that a reference in the file stands for: a name or path in this bundle, or
    /// {"bundle": ..., "asset": ...} in another open one or in "builtin". None for null; none and a warning when it
    /// cannot be found.
    template <class T>
    Ref<T> Resolve(const Json& reference) const {
        return Cast<T>(LoadContext(mResolver).FindAsset(reference, T::StaticType()));
    }
    const AssetResolver& GetResolver() const { return mResolver; }

    /// Sets the declared fields that `data` names.
    void LoadFields(Object& object, const Json& data) const;

private:
    AssetResolver mResolver;
    std::vector<Ref<Asset>> mAssets;
};

/// The second step, run once on the main thread: makes the assets from what the first step decoded.
using AssetMaker = std::function<void(ImportContext& context)>;

/// Registers itself; keep one as a constant at namespace scope.
class Importer {
public:
    /// The first step. It may run on any thread, and runs in ferro-pack to check the content, so it touches neither
    /// assets, scene objects nor a device.
    using Decoder = AssetMaker (*)(SourceFile& file);

    enum class Yield {
        OneAsset,
        /// Further assets of any type and name, which a look-up must open the file to find.
        NamedAssets,
    };

    /// Endings are in lower case with their dot; of two that fit a file the longer wins. `type` gives the type of the
    /// file's first asset, or a base of it.
    Importer(std::initializer_list<std::string_view> endings, const TypeInfo& (*type)(), Decoder decode,
             Yield yield = Yield::OneAsset);
    Importer(const Importer&) = delete;

    /// The importer for a path in lower case, and the length of its ending. Null and 0 when there is none.
    static std::pair<const Importer*, size_t> ForFile(std::string_view path);

    const TypeInfo& GetType() const { return mType(); }
    Yield GetYield() const { return mYield; }
    AssetMaker Decode(SourceFile& file) const { return mDecode(file); }

private:
    const TypeInfo& (*mType)();
    Decoder mDecode;
    Yield mYield;
};

}  // namespace ferro
