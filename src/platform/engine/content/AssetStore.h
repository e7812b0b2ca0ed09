#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/engine/content/BundleFiles.h"

namespace ferro {

/// The assets made so far from the files of one bundle, or from the built-in ones. Bundle and Resources are its faces.
class AssetStore {
public:
    /// A file whose first step of import has been taken elsewhere.
    using Decoded = std::vector<std::pair<size_t, AssetMaker>>;

    explicit AssetStore(std::shared_ptr<const BundleFiles> files);

    static const std::shared_ptr<AssetStore>& BuiltIn();

    const std::shared_ptr<const BundleFiles>& GetFiles() const { return mFiles; }

    Ref<Asset> Load(std::string_view name, const TypeInfo& type);
    Ref<Asset> LoadMain();
    /// Scenes aside.
    std::vector<Ref<Asset>> LoadAll(const TypeInfo& type);

    /// The files not yet imported that may hold an asset of that type, and of that name unless it is empty.
    std::vector<size_t> FilesToDecode(std::string_view name, const TypeInfo& type) const;
    /// Runs `load`, whose imports use these results.
    void WithDecoded(const Decoded& decoded, const std::function<void()>& load);

    /// Stops keeping the assets alive. One that others hold is still the one that the next load gives.
    void LetGo();
    /// Destroys the assets; no load gives any afterwards.
    void DestroyAssets();

private:
    /// Name and type as imported: users rename assets, and an asset may be gone.
    struct Slot {
        std::string name;
        const TypeInfo* type;
        Handle<Asset> asset;
        Ref<Asset> kept;
    };

    enum class Stage { Unread, Importing, Imported, Unusable };

    struct FileState {
        Stage stage = Stage::Unread;
        AssetMaker decoded;
        std::vector<Slot> slots;
        bool namedAsStandIn = false;  ///< The log has said that it stands in for a template.
    };

    bool MayHold(size_t file, const TypeInfo& type) const;
    /// The first asset of that type in the first of these files that gives one; a template where any type will do and
    /// one of them gives a template. Says once which file stands for `name` where a template or model of that name
    /// gives none.
    Ref<Asset> LoadPreferred(std::span<const size_t> candidates, const TypeInfo& type, std::string_view name);
    /// The file's first asset of that type, and of that name unless it is empty.
    Ref<Asset> LoadFrom(size_t file, std::string_view name, const TypeInfo& type);
    const std::vector<Slot>& SlotsOf(size_t file);
    Ref<Asset> Take(size_t file, size_t slot);
    void Import(size_t file);
    void Keep(size_t file, const std::vector<Ref<Asset>>& assets);
    Ref<Asset> Resolve(size_t file, std::string_view bundle, std::string_view name, const TypeInfo& type);

    std::shared_ptr<const BundleFiles> mFiles;
    std::vector<FileState> mStates;
};

}  // namespace ferro
