#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/base/Bytes.h"
#include "platform/engine/content/AssetRequest.h"

namespace ferro {

class BundleFiles;
class BundleRequest;

/// An open `.ferro3d` file; docs/content.md describes what it holds. It stays open until Unload, after which every Ref
/// to it is false. A file that is opened twice gives two bundles with assets of their own.
class Bundle final : public Asset {
    FERRO_OBJECT(Bundle, Asset);

public:
    static constexpr const char* kFromMemory = "(in memory)";

    /// These read only the list of files. Data that is no bundle gives none and one error line, which names the file,
    /// or for bytes in memory `origin`: the path or address that they came from.
    static Ref<Bundle> FromFile(const std::filesystem::path& path);
    static Ref<Bundle> FromMemory(Bytes content, std::string origin = kFromMemory);
    static std::shared_ptr<BundleRequest> FromFileAsync(std::filesystem::path path);
    static std::shared_ptr<BundleRequest> FromMemoryAsync(Bytes content, std::string origin = kFromMemory);
    /// `read` runs on the loading worker, and may throw.
    static std::shared_ptr<BundleRequest> FromMemoryAsync(std::function<Bytes()> read,
                                                          std::string origin = kFromMemory);

    /// Hears of each bundle that cannot be opened, and of each file, of any bundle or of the built-in ones, that cannot
    /// be made into assets, with the line that names it and says why; on the main thread. While it is set, the
    /// engine's log does not get that line as well.
    static inline std::function<void(const std::string& line)> reportDamagedFile;

    /// Oldest first.
    static const std::vector<Ref<Bundle>>& GetAllOpen();
    /// The newest open bundle whose name ends with these path parts, in any case; ".ferro3d" may be left out.
    static Ref<Bundle> FindOpen(std::string_view name);

    /// Whether a file answers to that name. Nothing is loaded.
    bool Contains(std::string_view name) const;
    std::vector<std::string> GetScenePaths() const;

    /// By short name or path, in any case; none when there is no such asset. The bundle keeps what it has loaded, so a
    /// second load gives the same object. A damaged file gives none and, the first time, one error line.
    Ref<Asset> Load(std::string_view name, const TypeInfo& type = Asset::StaticType());
    template <class T>
    Ref<T> Load(std::string_view name) {
        return Cast<T>(Load(name, T::StaticType()));
    }

    /// In stored order, without the scenes.
    std::vector<Ref<Asset>> LoadAll(const TypeInfo& type = Asset::StaticType());
    template <class T>
    std::vector<Ref<T>> LoadAll() {
        std::vector<Ref<T>> assets;
        for (const Ref<Asset>& asset : LoadAll(T::StaticType())) assets.push_back(Cast<T>(asset));
        return assets;
    }

    /// None only for a bundle without assets, or when that file is damaged.
    Ref<Asset> GetMainAsset();

    std::shared_ptr<AssetRequest> LoadAsync(std::string name, const TypeInfo& type = Asset::StaticType());
    std::shared_ptr<AssetRequest> LoadAllAsync(const TypeInfo& type = Asset::StaticType());

    /// Closes the bundle. Its loaded assets stay whole for as long as they are held, unless `destroyAssets` is set.
    void Unload(bool destroyAssets);

private:
    friend class Resources;
    friend class SceneLoader;

    using Opener = std::function<BundleFiles()>;

    explicit Bundle(std::shared_ptr<const BundleFiles> files);

    static Ref<Bundle> Open(std::shared_ptr<const BundleFiles> files);
    static std::shared_ptr<BundleRequest> OpenAsync(std::string origin, Opener open);

    void OnDestroy() override;

    std::shared_ptr<AssetStore> mStore;
};

/// The opening of a bundle on the loading worker. Dropping it before it is done opens nothing.
class BundleRequest final : public Operation {
public:
    /// Never in the frame of the request.
    bool IsDone() const override { return mDone; }
    /// None until it is done, and after a failure.
    const Ref<Bundle>& GetBundle() const { return mBundle; }

private:
    friend class Bundle;

    bool mDone = false;
    Ref<Bundle> mBundle;
};

}  // namespace ferro
