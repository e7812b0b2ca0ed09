#include "platform/engine/content/Resources.h"

#include "platform/engine/content/AssetStore.h"
#include "platform/engine/content/Bundle.h"

namespace ferro {

Ref<Asset> Resources::Load(std::string_view path, const TypeInfo& type) {
    constexpr std::string_view kShaderPrefix = "Shader/";
    AssetStore& store = *AssetStore::BuiltIn();
    if (!EqualsIgnoringCase(path.substr(0, kShaderPrefix.size()), kShaderPrefix)) return store.Load(path, type);

    const std::string_view name = path.substr(kShaderPrefix.size());
    if (Ref<Asset> topmost = store.Load("shaders/" + std::string(name), type)) return topmost;
    for (const size_t match : store.GetFiles()->Match(name)) {
        const std::string& file = store.GetFiles()->GetFiles()[match].path;
        if (file.starts_with("shaders/")) return store.Load(file, type);
    }
    return {};
}

void Resources::UnloadUnusedAssets() {
    AssetStore::BuiltIn()->LetGo();
    for (const Ref<Bundle>& bundle : Bundle::GetAllOpen()) bundle->mStore->LetGo();
}

}  // namespace ferro
