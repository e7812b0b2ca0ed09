#pragma once

#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/Fields.h"

namespace ferro {

/// The baked light of a template. Each copy adds these light maps to the scene's and points its renderers at them.
class PrefabLightmapData final : public FerroBehaviour {
    FERRO_OBJECT(PrefabLightmapData, FerroBehaviour);

public:
    struct RendererInfo {
        Handle<Renderer> renderer;
        int lightmapIndex = 0;  ///< Into m_Lightmaps.
        Vector4 lightmapOffsetScale{1, 1, 0, 0};

        static void Describe(FieldList<RendererInfo>& fields);
    };

    std::vector<RendererInfo> m_RendererInfo;
    std::vector<Ref<Texture2D>> m_Lightmaps;

    static void ApplyRendererInfo(const std::vector<RendererInfo>& infos, int lightmapOffsetIndex);
    /// After baking: fills every such component of the scene from the renderers below it.
    static void GenerateLightmapInfo();

private:
    void OnCreate() override;
    void RecordRenderers();
};

}  // namespace ferro
