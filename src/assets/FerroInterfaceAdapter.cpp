/*
 * Passes asset loads on to bundles and scenes, in two layers. The core checks for a missing bundle
 * or name and does the load. The adapter opens a profiling sample while the recorder is on and
 * then calls the core. Scene loads and scene paths have no version in the adapter, so they reach
 * the core without a sample.
 */
#include "assets/FerroInterfaceAdapter.h"

#include "core/BLog.h"
#include "platform/engine/content/SceneLoader.h"
#include "shell/diagnostics/ProfileRecordToFile.h"

namespace ferro {
namespace {

std::string_view NameOf(const Ref<Bundle>& bundle) {
    return bundle ? bundle->GetName() : std::string_view();
}

// The text is formatted only while recording, so an ordinary load doesn't pay for it. The sample
// is returned for the caller to hold, since its lifetime is what it measures.
template <class... Args>
std::optional<ProfileSample> SampleIfRecording(std::string_view format, const Args&... args) {
    if (!ProfileRecordToFile::IsStart()) return std::nullopt;
    return std::make_optional<ProfileSample>(BLog::Format(format, args...));
}

}  // namespace

Ref<Asset> FerroInterfaceCore::Load(const Ref<Bundle>& bundle, std::string_view name, const TypeInfo& type) {
    // Both are tested first, so a bundle is never asked for an empty name.
    if (bundle && !name.empty()) return bundle->Load(name, type);
    BLog::LogError("Load asset failed, bundle or resName is null. bundle = {0}, resName = {1}", NameOf(bundle), name);
    return {};
}

std::vector<Ref<Asset>> FerroInterfaceCore::LoadAll(const Ref<Bundle>& bundle) {
    return bundle ? bundle->LoadAll() : std::vector<Ref<Asset>>();
}

std::shared_ptr<Operation> FerroInterfaceCore::LoadLevelAsync(std::string scene) {
    return SceneLoader::LoadAsync(std::move(scene));
}

std::vector<std::string> FerroInterfaceCore::GetAllScenePaths(const Ref<Bundle>& bundle) {
    return bundle ? bundle->GetScenePaths() : std::vector<std::string>();
}

Ref<Asset> FerroInterfaceAdapter::Load(const Ref<Bundle>& bundle, std::string_view resName) {
    // The sample needs a name: as an unnamed temporary it would end before the load begins.
    const auto sample = SampleIfRecording("load asset, bundle:[{0}], res name:[{1}]", NameOf(bundle), resName);
    // The class has to be named, or the call would find this same method and recurse without end.
    return FerroInterfaceCore::Load(bundle, resName);
}

Ref<Asset> FerroInterfaceAdapter::Load(const Ref<Bundle>& bundle, std::string_view name, const TypeInfo& type) {
    const auto sample = SampleIfRecording("load asset by type, bundle:[{0}], res name:[{1}]", NameOf(bundle), name);
    return FerroInterfaceCore::Load(bundle, name, type);
}

std::vector<Ref<Asset>> FerroInterfaceAdapter::LoadAll(const Ref<Bundle>& bundle) {
    const auto sample = SampleIfRecording("load all asset, bundle:[{0}]", NameOf(bundle));
    return FerroInterfaceCore::LoadAll(bundle);
}

}  // namespace ferro
