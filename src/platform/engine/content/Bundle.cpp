/*
 * Opens bundles from disk or memory, lists those that are open and passes loads on to the
 * AssetStore of each. Attempt reads the files and keeps a failure as text; Report makes that
 * known, and Open adds the bundle to the list. The asynchronous ways run the Attempt on the
 * loading worker and leave Report and Open to the main thread. A bundle stays in the list until
 * OnDestroy takes it out and releases its store.
 */
#include "platform/engine/content/Bundle.h"

#include <ranges>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/content/AssetStore.h"
#include "platform/engine/content/BackgroundLoading.h"
#include "platform/engine/content/SceneLoader.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

struct OpenBundles {
    std::vector<Ref<Bundle>> all;
};

/// The files of a bundle, or why there are none.
struct Attempt {
    // Only records a failure, as it may run on the worker; the message waits for Report.
    Attempt(std::string_view origin, const std::function<BundleFiles()>& open) {
        try {
            files = std::make_shared<BundleFiles>(open());
        } catch (const std::exception& failure) {
            problem = fmt::format("Cannot open the bundle {}: {}", origin, failure.what());
        }
    }

    // A report function, where one is set, takes the place of the log. The null result makes Open
    // return no bundle.
    std::shared_ptr<const BundleFiles> Report() const {
        if (files) return files;
        if (const auto report = Bundle::reportDamagedFile) {
            report(problem);
        } else {
            EngineLog::Write(LogType::Error, problem);
        }
        return {};
    }

    std::shared_ptr<const BundleFiles> files;
    std::string problem;
};

BundleFiles FilesAt(const std::filesystem::path& path) {
    return {path.filename(), ZipArchive::FromFile(path)};
}

BundleFiles FilesIn(Bytes content) {
    return {"", ZipArchive::FromMemory(std::move(content))};
}

// Ignores case, so 'car.FERRO3D' becomes 'car'. The minimum keeps the subtraction from wrapping
// when the name is shorter than the ending; such a name comes back whole.
std::string_view WithoutEnding(std::string_view name) {
    constexpr std::string_view kEnding = ".ferro3d";
    const size_t length = name.size() - std::min(name.size(), kEnding.size());
    return EqualsIgnoringCase(name.substr(length), kEnding) ? name.substr(0, length) : name;
}

// Matches whole parts of a path only: 'city/car' ends with 'car', where a slash stands before the
// match, but not with 'ar'.
bool EndsWithParts(std::string_view path, std::string_view parts) {
    if (parts.size() > path.size()) return false;
    const size_t start = path.size() - parts.size();
    return (start == 0 || path[start - 1] == '/') && EqualsIgnoringCase(path.substr(start), parts);
}

}  // namespace

FERRO_DESCRIBE(Bundle) {}

Bundle::Bundle(std::shared_ptr<const BundleFiles> files) : mStore(std::make_shared<AssetStore>(std::move(files))) {
    SetName(mStore->GetFiles()->GetName());
}

// New bundles go to the end of the list, an order that FindOpen relies on. The Ref in the list
// holds the bundle even if the caller drops the result.
Ref<Bundle> Bundle::Open(std::shared_ptr<const BundleFiles> files) {
    if (!files) return {};
    return Immortal<OpenBundles>().all.emplace_back(new Bundle(std::move(files)));
}

std::shared_ptr<BundleRequest> Bundle::OpenAsync(std::string origin, Opener open) {
    auto request = std::make_shared<BundleRequest>();
    // The request will hold a Ref, so only the main thread may own it.
    BackgroundLoading::Run([weak = std::weak_ptr(request), origin = std::move(origin), open = std::move(open)] {
        return [weak, attempt = Attempt(origin, open)] {
            if (const std::shared_ptr<BundleRequest> self = weak.lock()) {
                // A failed attempt also completes the request, with a null bundle.
                self->mBundle = Open(attempt.Report());
                self->mDone = true;
            }
        };
    });
    return request;
}

Ref<Bundle> Bundle::FromFile(const std::filesystem::path& path) {
    return Open(Attempt(path.native(), [&] { return FilesAt(path); }).Report());
}

Ref<Bundle> Bundle::FromMemory(Bytes content, std::string origin) {
    return Open(Attempt(origin, [&] { return FilesIn(std::move(content)); }).Report());
}

std::shared_ptr<BundleRequest> Bundle::FromFileAsync(std::filesystem::path path) {
    // The path is copied into the opener, which runs after this call has returned.
    return OpenAsync(path, [path] { return FilesAt(path); });
}

std::shared_ptr<BundleRequest> Bundle::FromMemoryAsync(Bytes content, std::string origin) {
    // The bytes are moved out on the first call, so the function serves only once; that is enough,
    // as an Attempt calls its opener a single time.
    return FromMemoryAsync([content = std::move(content)]() mutable { return std::move(content); }, std::move(origin));
}

std::shared_ptr<BundleRequest> Bundle::FromMemoryAsync(std::function<Bytes()> read, std::string origin) {
    return OpenAsync(std::move(origin), [read = std::move(read)] { return FilesIn(read()); });
}

const std::vector<Ref<Bundle>>& Bundle::GetAllOpen() {
    return Immortal<OpenBundles>().all;
}

Ref<Bundle> Bundle::FindOpen(std::string_view name) {
    // Goes from the newest to the oldest, so of two bundles that fit a name the one opened last is
    // found. 'car' finds 'city/car.ferro3d', since endings are left out on both sides.
    for (const Ref<Bundle>& bundle : GetAllOpen() | std::views::reverse) {
        if (EndsWithParts(WithoutEnding(bundle->GetName()), WithoutEnding(name))) return bundle;
    }
    return {};
}

bool Bundle::Contains(std::string_view name) const {
    return !mStore->GetFiles()->Match(name).empty();
}

std::vector<std::string> Bundle::GetScenePaths() const {
    std::vector<std::string> paths;
    for (const BundleFiles::File& file : mStore->GetFiles()->GetFiles()) {
        if (file.Holds(SceneAsset::StaticType())) paths.push_back(file.path);
    }
    return paths;
}

Ref<Asset> Bundle::Load(std::string_view name, const TypeInfo& type) {
    return mStore->Load(name, type);
}

std::vector<Ref<Asset>> Bundle::LoadAll(const TypeInfo& type) {
    return mStore->LoadAll(type);
}

Ref<Asset> Bundle::GetMainAsset() {
    return mStore->LoadMain();
}

std::shared_ptr<AssetRequest> Bundle::LoadAsync(std::string name, const TypeInfo& type) {
    // Repeats the whole look-up once the files are decoded, so the result is chosen as in Load.
    // The name is copied, but the type is held by reference and must outlive the request.
    return AssetRequest::Start(mStore, mStore->FilesToDecode(name, type), [name, &type](AssetStore& store) {
        const Ref<Asset> asset = store.Load(name, type);
        return asset ? AssetRequest::Assets{asset} : AssetRequest::Assets();
    });
}

std::shared_ptr<AssetRequest> Bundle::LoadAllAsync(const TypeInfo& type) {
    // The empty name selects files by type alone.
    return AssetRequest::Start(mStore, mStore->FilesToDecode({}, type),
                               [&type](AssetStore& store) { return store.LoadAll(type); });
}

void Bundle::Unload(bool destroyAssets) {
    // Done while the store is still there, since OnDestroy lets go of it. The store is null once
    // the bundle has been destroyed, hence the check.
    if (destroyAssets && mStore) mStore->DestroyAssets();
    DestroyImmediate(this);
}

void Bundle::OnDestroy() {
    // An AssetRequest under way shares the store and can still finish. Resetting here frees it for
    // the bundle's part even if someone still holds a Ref to the destroyed bundle.
    mStore.reset();
    std::erase(Immortal<OpenBundles>().all, Ref(this));
}

}  // namespace ferro
