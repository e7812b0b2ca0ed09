/*
 * Lets a template carry its baked light maps. After baking, GenerateLightmapInfo has each active
 * component record its renderers, their tiling and the maps they use, with indices into its own
 * list. When a copy is created, OnCreate appends that list to the scene's and shifts the indices
 * to match, so the order of m_Lightmaps must stay as recorded.
 */
#include "fx/lighting/PrefabLightmapData.h"

#include "core/BLog.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"

namespace ferro {

void PrefabLightmapData::RendererInfo::Describe(FieldList<RendererInfo>& fields) {
    fields.Field<&RendererInfo::renderer>("renderer")
        .Field<&RendererInfo::lightmapIndex>("lightmapIndex")
        .Field<&RendererInfo::lightmapOffsetScale>("lightmapOffsetScale");
}

FERRO_DESCRIBE(PrefabLightmapData) {
    type.Field<&PrefabLightmapData::m_RendererInfo>("renderers").Field<&PrefabLightmapData::m_Lightmaps>("lightmaps");
}

void PrefabLightmapData::OnCreate() {
    if (m_RendererInfo.empty()) return;
    std::vector<Ref<Texture2D>>& sceneMaps = RenderSettings::Lightmaps();
    // The size must be read before the insertion, as it is where this copy's maps will begin: with
    // 3 maps in the scene, local index 1 becomes 4.
    ApplyRendererInfo(m_RendererInfo, static_cast<int>(sceneMaps.size()));
    sceneMaps.insert(sceneMaps.end(), m_Lightmaps.begin(), m_Lightmaps.end());
}

void PrefabLightmapData::ApplyRendererInfo(const std::vector<RendererInfo>& infos, int lightmapOffsetIndex) {
    BLog::Log("PrefabLightmapData ApplyRendererInfo {0} ", infos.size());
    for (const RendererInfo& info : infos) {
        if (!info.renderer) continue;
        // Added as doubles, which hold the sum of two ints exactly, so the addition cannot
        // overflow.
        info.renderer->SetLightmapIndex(ToInteger(static_cast<double>(lightmapOffsetIndex) + info.lightmapIndex));
        info.renderer->SetLightmapTiling(info.lightmapOffsetScale);
    }
}

void PrefabLightmapData::GenerateLightmapInfo() {
    for (const GameObject* root : Scene::GetRoots()) {
        root->ForEachComponentInChildren<PrefabLightmapData>(Inactive::Skip,
                                                             std::mem_fn(&PrefabLightmapData::RecordRenderers));
    }
}

void PrefabLightmapData::RecordRenderers() {
    // Baking again replaces the earlier record instead of adding to it.
    m_RendererInfo.clear();
    m_Lightmaps.clear();
    const std::vector<Ref<Texture2D>>& sceneMaps = RenderSettings::Lightmaps();
    GetGameObject().ForEachComponentInChildren<MeshRenderer>(Inactive::Skip, [&](MeshRenderer& renderer) {
        // The cast turns a negative index into a huge one, so this skips renderers without a map
        // as well as those past the end.
        if (static_cast<size_t>(renderer.GetLightmapIndex()) >= sceneMaps.size()) return;
        const Ref<Texture2D>& map = sceneMaps[renderer.GetLightmapIndex()];
        // Gives each map one local index, in order of first use: scene maps 4, 2, 4 become 0, 1,
        // 0.
        const auto index = static_cast<int>(std::ranges::find(m_Lightmaps, map) - m_Lightmaps.begin());
        if (index == std::ssize(m_Lightmaps)) m_Lightmaps.push_back(map);
        m_RendererInfo.push_back({renderer, index, renderer.GetLightmapTiling()});
    });
}

}  // namespace ferro
