#pragma once

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Drawer.h"

namespace ferro {

/// One rendering of one camera. There is a pass for each depth of nesting, which keeps its lists from frame to frame.
/// For the engine's own use.
class CameraPass {
public:
    static void Render(Camera& camera);
    static Handle<Camera> GetCurrentCamera();

private:
    struct Item {
        /// Transparent, sorting order, queue, nearness of a transparent one, material of an opaque one, age, slot.
        std::tuple<bool, int, int, float, int32_t, int32_t, int> order;
        uint32_t call;
    };

    void Run();
    void Cull();
    void Collect(const View& view);
    void Collect(Renderer& renderer, const View& view);
    bool Replace(DrawCall& call) const;
    void DrawScene(RenderTexture& canvas);

    /// Null when the camera or its target is gone.
    RenderTexture* FindTarget() const;
    /// A texture to draw into first, when `target` lacks the range or the samples that the camera asks for.
    Ref<RenderTexture> TakeIntermediate(const RenderTexture& target) const;

    Handle<Camera> mCamera;
    std::vector<Handle<Renderer>> mVisible;
    std::vector<Geometry> mGeometries;
    std::vector<DrawCall> mCalls;
    std::vector<Item> mItems;
};

}  // namespace ferro
