#pragma once

#include <vector>

#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTexture.h"

namespace ferro {

class UIDrawCall;
class UIPanel;

/// Replaces runs of a quiet panel's draw calls by pictures of them. A picture is the size of the screen, but of a
/// grid over it only the cells that the run touches are drawn.
class PanelBaker {
public:
    static constexpr int kGridSide = 10;

    explicit PanelBaker(UIPanel& panel);
    PanelBaker(const PanelBaker&) = delete;
    ~PanelBaker();

    /// Appends the cells, counted row by row from the bottom left, that the box overlaps and `index` does not hold
    /// yet. The grid has the given size and is centred on the origin.
    static void CheckDrawcallIntersects(Vector2 gridSize, Vector2 max, Vector2 min, std::vector<int>& index);

    /// Bakes unless that is done, and keeps the pictures at their runs' places in the order of drawing.
    void ShowStaticDraw();
    /// Lets the draw calls draw again. The textures stay for the next time.
    void Hide();
    bool IsShowing() const { return showStatic; }

private:
    /// One baked run.
    struct DrawStat {
        Handle<MeshRenderer> drawObj;
        Ref<RenderTexture> drawTex;
        Ref<Material> drawMat;
        Ref<Mesh> drawMesh;
        Handle<UIDrawCall> drawCall;  ///< The first of the run.

        void DestroyThis();
    };

    void Bake();
    void BatchDrawCall(size_t nowIndex, const std::vector<Handle<UIDrawCall>>& run);
    DrawStat& PrepareRecord(size_t index);

    UIPanel& mPanel;
    std::vector<DrawStat> staticDrawStat;
    bool showStatic = false;
};

}  // namespace ferro
