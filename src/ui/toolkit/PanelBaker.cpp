/*
 * Replaces runs of a panel's neighbouring draw calls by pictures of them. ShowStaticDraw bakes at
 * its first call and again after a Hide: Bake splits the draw calls into runs, and BatchDrawCall
 * renders each run into a texture and shows that on a grid with triangles only where the run's
 * bounds reach. The replaced renderers are switched off and marked with BatchHide, by which Hide
 * finds them again. The camera and the pictures' parent object are shared by all bakers, while the
 * records with their textures and meshes belong to one baker and are reused by later bakes.
 */
#include "ui/toolkit/PanelBaker.h"

#include <deque>

#include "assets/ResCommon.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {
namespace {

constexpr size_t kShortestRun = 4;
constexpr int kRowLength = PanelBaker::kGridSide + 1;
constexpr std::string_view kBakingLayer = "UI_UP_2";
constexpr float kCameraDistance = 5;

Handle<GameObject> staticParent;
Handle<Camera> drawCamera;

void InitCommon(const UIRoot& root) {
    if (!staticParent)
        staticParent = GameObject::Create("PanelStaticDrawRoot", UIDrawCall::GetManager().GetTransform());
    if (!drawCamera) {
        const Handle<GameObject> object = GameObject::Create("DrawCamera");
        object->SetActive(false);
        drawCamera = object->AddComponent<Camera>();
        drawCamera->cullingMask = Layers::MaskOf({kBakingLayer});
        drawCamera->orthographic = true;
        drawCamera->orthographicSize = 1;
        drawCamera->farClip = 2 * kCameraDistance;
        drawCamera->allowHdr = drawCamera->allowMultisampling = false;
    }
    Transform& transform = drawCamera->GetTransform();
    transform.SetParent(root.GetTransform(), false);
    // The far clip is twice this distance, so the root's plane lies halfway to it.
    transform.SetPosition(root.GetTransform().GetPosition() - kForward * kCameraDistance);
}

/// What the baking camera sees, in the root's units.
Vector2 GetGridSize(const UIRoot& root) {
    // At 1920 by 1080 pixels and an active height of 720 this gives 1280 by 720. The cast keeps
    // the ratio from being cut to a whole number.
    return Vector2(static_cast<float>(Screen::GetWidth()) / Screen::GetHeight(), 1) *
           static_cast<float>(root.GetActiveHeight());
}

Vector2 GetGridPoint(int column, int row) {
    return Vector2(column, row) / static_cast<float>(PanelBaker::kGridSide);
}

MeshData MakeGrid(Vector2 size, const std::vector<int>& cells) {
    MeshData mesh{.subMeshes = {{}}};
    for (int vertex = 0; vertex < kRowLength * kRowLength; ++vertex) {
        mesh.uv.push_back(GetGridPoint(vertex % kRowLength, vertex / kRowLength));
        mesh.positions.emplace_back((mesh.uv.back() - 0.5f) * size, 0);
    }
    for (const int cell : cells) {
        // A row has one vertex more than it has cells: with n cells a side, cell n + 2 lies in row
        // 1, column 2, and its first corner is vertex (n + 1) + 2.
        const int corner = cell / PanelBaker::kGridSide * kRowLength + cell % PanelBaker::kGridSide;
        for (const int offset : {0, kRowLength, kRowLength + 1, kRowLength + 1, 1, 0}) {
            mesh.subMeshes[0].push_back(corner + offset);
        }
    }
    return mesh;
}

/// Shows a draw call to the baking camera for as long as it lives. Its alpha then darkens the picture's, which so
/// ends up saying how much of what lies behind shines through.
class Posing {
public:
    explicit Posing(UIDrawCall& drawCall)
        : mObject(drawCall.GetGameObject()),
          mMaterial(drawCall.GetDynamicMaterial()),
          mLayer(mObject->GetLayer()),
          SrcAlphaBlendMode(mMaterial->GetInt(UIPanel::SrcAlphaBendModeID)),
          DstAlphaBlendMode(mMaterial->GetInt(UIPanel::DstAlphaBendModeID)) {
        // The picture's alpha is multiplied by one minus the source's: starting from 1, two layers
        // of 0.5 leave 0.25.
        Apply(Layers::Find(kBakingLayer), static_cast<int>(BlendFactor::Zero),
              static_cast<int>(BlendFactor::OneMinusSrcAlpha));
    }
    Posing(const Posing&) = delete;
    ~Posing() { Apply(mLayer, SrcAlphaBlendMode, DstAlphaBlendMode); }

private:
    void Apply(int layer, int source, int destination) {
        if (mObject) mObject->SetLayer(layer);
        if (!mMaterial) return;
        mMaterial->SetInt(UIPanel::SrcAlphaBendModeID, source);
        mMaterial->SetInt(UIPanel::DstAlphaBendModeID, destination);
    }

    Handle<GameObject> mObject;
    Ref<Material> mMaterial;
    int mLayer;
    int SrcAlphaBlendMode;
    int DstAlphaBlendMode;
};

bool CanBeBaked(const UIDrawCall& drawCall) {
    // A shader that does not let its alpha be blended otherwise would leave no trace in the picture's.
    return drawCall.GetDynamicMaterial()->HasProperty(UIPanel::SrcAlphaBendModeID) &&
           std::ranges::all_of(drawCall.GetWidgets(), &UIWidget::canDynamicBatch);
}

}  // namespace

PanelBaker::PanelBaker(UIPanel& panel) : mPanel(panel) {}

PanelBaker::~PanelBaker() {
    std::ranges::for_each(staticDrawStat, &DrawStat::DestroyThis);
}

void PanelBaker::DrawStat::DestroyThis() {
    if (drawObj) {
        drawObj->GetGameObject().SetActive(false);
        Destroy(drawObj->GetGameObject());
    }
    RenderTexture::ReleaseTemporary(std::exchange(drawTex, nullptr));
}

// Adds the cells that the box overlaps; a shared edge alone does not count. A cell that is already
// listed is skipped, since its triangles would otherwise be drawn, and blended, twice. Note that
// `max` comes before `min`.
void PanelBaker::CheckDrawcallIntersects(Vector2 gridSize, Vector2 max, Vector2 min, std::vector<int>& index) {
    for (int cell = 0; cell < kGridSide * kGridSide; ++cell) {
        const int column = cell % kGridSide, row = cell / kGridSide;
        const Vector2 low = glm::max(min, (GetGridPoint(column, row) - 0.5f) * gridSize);
        const Vector2 high = glm::min(max, (GetGridPoint(column + 1, row + 1) - 0.5f) * gridSize);
        if (low.x < high.x && low.y < high.y && std::ranges::count(index, cell) == 0) index.push_back(cell);
    }
}

void PanelBaker::ShowStaticDraw() {
    if (!std::exchange(showStatic, true)) Bake();
    for (const DrawStat& record : staticDrawStat) {
        if (!record.drawObj || !record.drawCall) continue;
        // The picture takes the queue position of the run's first draw call, read anew at each
        // call because it can change after the bake.
        record.drawMat->SetRenderQueue(record.drawCall->GetRenderQueue());
        record.drawObj->SetSortingOrder(mPanel.sortingOrder);
    }
}

void PanelBaker::Hide() {
    if (!std::exchange(showStatic, false)) return;
    for (const DrawStat& record : staticDrawStat) {
        if (record.drawObj) record.drawObj->GetGameObject().SetActive(false);
    }
    for (UIDrawCall* drawCall : mPanel.GetDrawCalls()) {
        // Turns on only what a bake has switched off.
        if (std::exchange(drawCall->BatchHide, false)) drawCall->EnableMeshRenderer();
    }
}

void PanelBaker::Bake() {
    const Handle<UIRoot> root = UIRoot::ActiveMainRoot();
    // showStatic is already set here, so a bake given up at this point is not tried again until
    // after a Hide.
    if (!root || root != mPanel.GetRoot() || Layers::Find(kBakingLayer) < 0) return;
    InitCommon(*root);

    // A draw call that cannot be baked ends the run, as one picture cannot lie both under and over
    // it. Five that can, one that cannot and three more leave a single run of five.
    std::vector<std::vector<Handle<UIDrawCall>>> runs(1);
    for (UIDrawCall* drawCall : mPanel.GetDrawCalls()) {
        if (CanBeBaked(*drawCall)) {
            runs.back().emplace_back(drawCall);
        } else {
            runs.emplace_back();
        }
    }
    std::erase_if(runs, [](const auto& run) { return run.size() < kShortestRun; });
    // Surplus records go from the back, so the others keep their index and PrepareRecord never has
    // to append more than one.
    for (; staticDrawStat.size() > runs.size(); staticDrawStat.pop_back()) staticDrawStat.back().DestroyThis();
    for (size_t i = 0; i < runs.size(); ++i) BatchDrawCall(i, runs[i]);
}

PanelBaker::DrawStat& PanelBaker::PrepareRecord(size_t index) {
    if (index == staticDrawStat.size()) staticDrawStat.emplace_back();
    DrawStat& record = staticDrawStat[index];
    const RenderTextureDescription wanted{Screen::GetWidth(), Screen::GetHeight()};
    if (record.drawObj && record.drawTex && record.drawTex->GetDescription() == wanted) return record;

    record.DestroyThis();
    record.drawTex = RenderTexture::GetTemporary(wanted);
    // The texture has the size of the screen, so no smoothing between texels is needed.
    record.drawTex->SetFilter(FilterMode::Point);
    record.drawMat = MakeAsset<Material>(ResCommon::instance().findShader("Hidden/Unlit/Transparent Colored Panel"));
    record.drawMat->SetMainTexture(record.drawTex);
    record.drawMesh = MakeAsset<Mesh>();
    const Handle<GameObject> object = GameObject::Create(mPanel.GetName() + "_static", staticParent->GetTransform());
    record.drawObj = MeshRenderer::AddTo(*object, record.drawMesh, record.drawMat);
    return record;
}

void PanelBaker::BatchDrawCall(size_t nowIndex, const std::vector<Handle<UIDrawCall>>& run) {
    const UIRoot& root = *UIRoot::ActiveMainRoot();
    const Transform& space = root.GetTransform();
    const Vector2 gridSize = GetGridSize(root);
    const Matrix4x4 panelToRoot = WexoMath::GetRelativeMatrix(&mPanel.GetTransform(), &space);
    DrawStat& record = PrepareRecord(nowIndex);
    record.drawCall = run.front();

    std::vector<int> cells;
    // A Posing can be neither copied nor moved, so a vector could not grow with it, while a deque
    // builds each one in place. They last until the function returns, past the rendering, and then
    // give layers and blend modes back.
    std::deque<Posing> posing;
    for (const Handle<UIDrawCall>& drawCall : run) {
        const Bounds bounds = drawCall->GetMesh().GetBounds().Transformed(panelToRoot);
        CheckDrawcallIntersects(gridSize, bounds.GetMax(), bounds.GetMin(), cells);
        posing.emplace_back(*drawCall);
    }
    drawCamera->SetTargetTexture(record.drawTex);
    drawCamera->Render();
    drawCamera->SetTargetTexture(nullptr);
    for (const Handle<UIDrawCall>& drawCall : run) {
        // Hide walks this panel's draw calls only, so one that belongs to another panel would not
        // be switched on again.
        if (drawCall->mPanel != &mPanel) continue;
        drawCall->BatchHide = true;
        drawCall->DisableMeshRenderer();
    }

    record.drawMesh->Edit() = MakeGrid(gridSize, cells);
    GameObject& object = record.drawObj->GetGameObject();
    // The grid's points are in the root's units but its object is not parented to the root, so it
    // takes over the root's pose and scale.
    object.GetTransform().SetLocalPose(space.GetPosition(), space.GetRotation(), space.GetWorldScale());
    object.SetLayer(mPanel.GetGameObject().GetLayer());
    object.SetActive(true);
}

}  // namespace ferro
