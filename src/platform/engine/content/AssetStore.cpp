/*
 * Makes assets from a bundle's files on demand and remembers them by file, so that later loads
 * give the same objects. A load picks candidate files by name, imports a file when its slots are
 * first needed, and hands out the slot that fits, importing again if its asset is gone. Imports
 * follow references through Resolve, which may lead back into this store or into another, so loads
 * nest. The stage of each file ends such circles and keeps a file whose import failed from being
 * tried again.
 */
#include "platform/engine/content/AssetStore.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/content/Bundle.h"
#include "platform/engine/content/EmbeddedFiles.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/content/SceneLoader.h"
#include "platform/engine/scene/Template.h"

namespace ferro {
namespace {

constexpr std::string_view kBuiltInName = "builtin";

// Each reference that is followed nests one import in another.
constexpr int kMostNestedImports = 64;
// Counted across all stores, because a chain of references can pass from one bundle to another.
int gNestedImports = 0;

// The paths are in the order of EmbeddedFiles, because the reader finds the content by the same
// index.
std::shared_ptr<const BundleFiles> BuiltInFiles() {
    std::vector<std::string> paths;
    for (const EmbeddedFile& file : EmbeddedFiles()) paths.emplace_back(file.path);
    return std::make_shared<BundleFiles>(std::string(kBuiltInName), paths, [](size_t index) {
        const ByteView content = EmbeddedFiles()[index].content;
        return Bytes(content.begin(), content.end());
    });
}

bool HoldsNamedAssets(const BundleFiles::File& file) {
    return file.importer && file.importer->GetYield() == Importer::Yield::NamedAssets;
}

}  // namespace

// mFiles is declared before mStates, so the count can be read from it here. The states never
// change in number: an index means the same file in both, and references into mStates stay valid
// through nested imports.
AssetStore::AssetStore(std::shared_ptr<const BundleFiles> files)
    : mFiles(std::move(files)), mStates(mFiles->GetFiles().size()) {}

const std::shared_ptr<AssetStore>& AssetStore::BuiltIn() {
    // Never deleted, so the built-in assets are not torn down among the other statics when the
    // program exits.
    static const auto& store = *new std::shared_ptr(std::make_shared<AssetStore>(BuiltInFiles()));
    return store;
}

// Tries the name as a file, then as a file and a part of it, then as an asset inside any file that
// holds named ones. 'car#wheel' is thus looked up as a file, then as 'wheel' in the files that
// match 'car', and last as an asset called 'car#wheel'.
Ref<Asset> AssetStore::Load(std::string_view name, const TypeInfo& type) {
    if (name.empty()) return {};
    const std::vector<BundleFiles::File>& files = mFiles->GetFiles();
    if (Ref<Asset> asset = LoadPreferred(mFiles->Match(name), type, name)) return asset;

    // The last mark splits the name, so 'a#b#c' asks for 'c' in 'a#b'. With nothing after the
    // mark, the file's first asset of the type is taken.
    if (const size_t mark = name.rfind('#'); mark != name.npos) {
        for (const size_t file : mFiles->Match(name.substr(0, mark))) {
            if (Ref<Asset> asset = LoadFrom(file, name.substr(mark + 1), type)) return asset;
        }
    }
    for (size_t file = 0; file < files.size(); ++file) {
        if (!HoldsNamedAssets(files[file])) continue;
        if (Ref<Asset> asset = LoadFrom(file, name, type)) return asset;
    }
    return {};
}

// A main name that the bundle declares is final: if it gives nothing, the result is null and no
// other file is tried. Otherwise a file named like the bundle is preferred to the first one that
// gives an asset.
Ref<Asset> AssetStore::LoadMain() {
    const TypeInfo& anyType = Asset::StaticType();
    if (!mFiles->GetMainName().empty()) return Load(mFiles->GetMainName(), anyType);

    const std::string stem = std::filesystem::path(mFiles->GetName()).stem();
    if (!mFiles->Match(stem).empty()) return Load(stem, anyType);
    std::vector<size_t> all(mStates.size());
    std::iota(all.begin(), all.end(), size_t{0});
    // The empty name also keeps LoadPreferred from warning, as nobody asked for a template by
    // name.
    return LoadPreferred(all, anyType, {});
}

// Files that are sure to fit come first, so that a material's look-up of its texture does not import a namesake that
// needs this very material. Where any type will do, a template is what the name most likely stands for, and a model's
// file holds one too, though its ending does not say so.
Ref<Asset> AssetStore::LoadPreferred(std::span<const size_t> candidates, const TypeInfo& type, std::string_view name) {
    const std::vector<BundleFiles::File>& files = mFiles->GetFiles();
    const bool anyType = &type == &Asset::StaticType();
    const TypeInfo& preferred = anyType ? Template::StaticType() : type;
    for (const size_t file : candidates) {
        if (!files[file].Holds(preferred)) continue;
        if (Ref<Asset> asset = LoadFrom(file, {}, type)) return asset;
    }
    // Such a file is asked for a template only. Its other assets get their chance in the last
    // pass, when no candidate has given a template.
    for (const size_t file : candidates) {
        if (!anyType || !HoldsNamedAssets(files[file])) continue;
        if (Ref<Asset> asset = LoadFrom(file, {}, preferred)) return asset;
    }
    // Only a template or a model that gave none is worth a word: namesakes such as a material and its picture are not.
    const bool templateFailed =
        anyType && !name.empty() && candidates.size() > 1 && std::ranges::any_of(candidates, [&](const size_t file) {
            return files[file].Holds(preferred) || HoldsNamedAssets(files[file]);
        });
    for (const size_t file : candidates) {
        // The first pass has already asked these files for the same type in vain.
        if (files[file].Holds(preferred)) continue;
        Ref<Asset> asset = LoadFrom(file, {}, type);
        if (!asset) continue;
        // The exchange comes second, so the mark is set only when the warning is really written.
        if (templateFailed && !std::exchange(mStates[file].namedAsStandIn, true)) {
            EngineLog::Warning("'{}' of the bundle '{}' is the {} of '{}': no file of that name gives a template", name,
                               mFiles->GetName(), asset->GetType().GetName(), files[file].path);
        }
        return asset;
    }
    return {};
}

std::vector<Ref<Asset>> AssetStore::LoadAll(const TypeInfo& type) {
    std::vector<Ref<Asset>> assets;
    for (size_t file = 0; file < mStates.size(); ++file) {
        if (!MayHold(file, type) || mFiles->GetFiles()[file].Holds(SceneAsset::StaticType())) continue;
        const std::vector<Slot>& slots = SlotsOf(file);
        // Goes by index and reads the size anew each time, because Take may import the file again
        // and Keep may then add slots.
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            if (!slots[slot].type->IsA(type)) continue;
            if (Ref<Asset> asset = Take(file, slot)) assets.push_back(std::move(asset));
        }
    }
    return assets;
}

// Foresees which files Load would import, without importing any. If no file matches the name, it
// may belong to an asset inside a file, so each unread file with named assets is chosen. A file
// left out is no loss: Import decodes it itself when Load gets there.
std::vector<size_t> AssetStore::FilesToDecode(std::string_view name, const TypeInfo& type) const {
    const std::span<const size_t> namesakes = mFiles->Match(name);
    std::vector<size_t> wanted;
    for (size_t file = 0; file < mStates.size(); ++file) {
        const bool named = name.empty() || std::ranges::count(namesakes, file) > 0 ||
                           (namesakes.empty() && HoldsNamedAssets(mFiles->GetFiles()[file]));
        if (named && mStates[file].stage == Stage::Unread && MayHold(file, type)) wanted.push_back(file);
    }
    return wanted;
}

void AssetStore::WithDecoded(const Decoded& decoded, const std::function<void()>& load) {
    // The makers are referred to, not copied, so `decoded` must outlive the call to `load`.
    for (const auto& [file, maker] : decoded) mStates[file].decoded = std::cref(maker);
    Guarded("asset request", load);
    // Takes back the results that no import has used, since they refer to the caller's list.
    for (const auto& [file, maker] : decoded) mStates[file].decoded = nullptr;
}

void AssetStore::LetGo() {
    for (FileState& state : mStates) {
        // The handle and the stage stay as they are, so Take can still find the asset alive, or
        // else import its file again.
        for (Slot& slot : state.slots) slot.kept = nullptr;
    }
}

void AssetStore::DestroyAssets() {
    for (FileState& state : mStates) {
        // Stage and slots are changed before anything is destroyed, so a load made during the
        // destruction finds neither an old slot nor a file to import.
        state.stage = Stage::Unusable;
        for (const Slot& slot : std::exchange(state.slots, {})) DestroyImmediate(slot.asset);
    }
}

// A cheap test that spares needless imports; the types in the slots decide afterwards. It looks
// both ways, as the importer may declare a narrower type than the one asked for, or a wider one
// whose actual asset still fits.
bool AssetStore::MayHold(size_t file, const TypeInfo& type) const {
    const BundleFiles::File& entry = mFiles->GetFiles()[file];
    if (!entry.importer) return false;
    const TypeInfo& declared = entry.importer->GetType();
    return HoldsNamedAssets(entry) || declared.IsA(type) || type.IsA(declared);
}

Ref<Asset> AssetStore::LoadFrom(size_t file, std::string_view name, const TypeInfo& type) {
    if (!MayHold(file, type)) return {};
    const std::vector<Slot>& slots = SlotsOf(file);
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        if (slots[slot].type->IsA(type) && (name.empty() || EqualsIgnoringCase(slots[slot].name, name))) {
            return Take(file, slot);
        }
    }
    return {};
}

// While the file is being imported this gives the slots it has so far. If A refers to B and B back
// to A, the inner look-up of A finds no slots on a first import and ends as a miss, not in endless
// recursion.
const std::vector<AssetStore::Slot>& AssetStore::SlotsOf(size_t file) {
    if (mStates[file].stage == Stage::Unread) Import(file);
    return mStates[file].slots;
}

Ref<Asset> AssetStore::Take(size_t file, size_t slot) {
    FileState& state = mStates[file];
    // Only a file that was imported successfully is read again. The index still fits afterwards
    // because Keep never removes a slot; the asset stays null if the new import does not bring it
    // back.
    if (!state.slots[slot].asset && state.stage == Stage::Imported) Import(file);
    // Fills `kept` again as well, so an asset that LetGo released is kept alive once more by the
    // next load.
    return state.slots[slot].kept = state.slots[slot].asset.Get();
}

void AssetStore::Import(size_t file) {
    FileState& state = mStates[file];
    // Set before decoding, as the references followed below may come back to this file.
    state.stage = Stage::Importing;
    ++gNestedImports;
    try {
        // Thrown inside the try, so that too deep a chain is reported like a damaged file and the
        // count is still lowered below.
        if (gNestedImports > kMostNestedImports) throw DataError("its references lie too deep");
        // References go to Resolve together with the index of this file. A maker that was decoded
        // ahead is used up by this import; a later one decodes the file anew.
        ImportContext context(std::bind_front(&AssetStore::Resolve, this, file));
        (state.decoded ? std::exchange(state.decoded, nullptr) : mFiles->Decode(file))(context);
        Keep(file, context.GetAssets());
        state.stage = Stage::Imported;
    } catch (const std::exception& failure) {
        const std::string line = fmt::format("Cannot load '{}' of the bundle '{}': {}", mFiles->GetFiles()[file].path,
                                             mFiles->GetName(), failure.what());
        if (const auto report = Bundle::reportDamagedFile) {
            report(line);
        } else {
            EngineLog::Write(LogType::Error, line);
        }
        state.stage = Stage::Unusable;
    }
    --gNestedImports;
}

// Matches assets to slots by position, so an importer has to yield them in the same order each
// time. If the second of three assets is gone, the new import makes three, but only slot 1 takes
// its new one; the new copies of the other two are not kept.
void AssetStore::Keep(size_t file, const std::vector<Ref<Asset>>& assets) {
    std::vector<Slot>& slots = mStates[file].slots;
    for (size_t i = 0; i < assets.size(); ++i) {
        const Ref<Asset>& asset = assets[i];
        // Named before the slot is filled, because look-ups inside a file compare the name
        // recorded there.
        if (asset->GetName().empty()) asset->SetName(mFiles->GetFiles()[file].name);
        Slot slot{asset->GetName(), &asset->GetType(), asset.Get(), asset};
        // A file is imported again for an asset that is gone; those that are still there stay the ones.
        if (i == slots.size()) {
            slots.push_back(std::move(slot));
        } else if (!slots[i].asset) {
            slots[i] = std::move(slot);
        }
    }
}

// An empty bundle name means this very store. A miss is logged and returned as null, not thrown,
// so it does not by itself make the import fail.
Ref<Asset> AssetStore::Resolve(size_t file, std::string_view bundle, std::string_view name, const TypeInfo& type) {
    Ref<Asset> asset;
    std::string problem;
    if (bundle.empty()) {
        asset = Load(name, type);
    } else if (bundle == kBuiltInName) {
        asset = Resources::Load(name, type);
    } else if (const Ref<Bundle> other = Bundle::FindOpen(bundle)) {
        asset = other->Load(name, type);
        // Set whether or not the load succeeds, but used only in the warning about a miss.
        problem = fmt::format(" in '{}'", bundle);
    } else {
        problem = fmt::format(": the bundle '{}' is not open", bundle);
    }
    if (!asset) {
        EngineLog::Warning("'{}' of the bundle '{}' finds no {} '{}'{}", mFiles->GetFiles()[file].path,
                           mFiles->GetName(), type.GetName(), name, problem);
    }
    return asset;
}

}  // namespace ferro
