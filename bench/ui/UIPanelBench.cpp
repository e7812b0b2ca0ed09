/*
 * Measures the UI panel with 2,000 small sprites. One benchmark times the central panel update
 * alone, with no or one moving widget among twenty atlas runs, and counts allocations and refills.
 * The other moves all widgets and compares whole frames with a hand-written OpenGL loop that draws
 * the same quads. Both build a Crowd, which fills the scene and clears it again when it is
 * destroyed.
 */
#include <GLES3/gl3.h>

#include "platform/engine/render/Texture2D.h"
#include "platform/engine/render/VertexChannel.h"
#include "platform/engine/scene/Scene.h"
#include "support/Frames.h"
#include "support/Measure.h"
#include "support/UiScene.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

constexpr int kColumns = 50;
constexpr int kWidgets = 2000;
constexpr int kSide = 14;

// Lays the widgets out in 50 columns and 40 rows around the origin, shifted right by 0 to 7 with
// the frame. Index 0 at frame 0 is at (-700, -340), and index 1999 at (672, 323).
Vector2 PlaceOf(int index, int frame) {
    return {(index % kColumns - kColumns / 2) * 28 + frame % 8, (index / kColumns - 20) * 17};
}

/// With one white sprite that covers its texture.
Handle<UIAtlas> MakeAtlas() {
    const Handle<UIAtlas> atlas = GameObject::Create("Atlas")->AddComponent<UIAtlas>();
    atlas->SetSpriteMaterial(UiScene::MakeMaterial());
    atlas->GetSpriteMaterial()->SetMainTexture(Texture2D::CreateSolid(Color::White()));
    const Ref<Texture> texture = atlas->GetTexture();
    atlas->spriteList.push_back({.name = "square", .width = texture->GetWidth(), .height = texture->GetHeight()});
    return atlas;
}

/// Small sprites all over the screen, in so many runs that share an atlas.
struct Crowd : UiScene {
    explicit Crowd(int runs) : UiScene(1440, 720) {
        Handle<UIAtlas> atlas;
        for (int i = 0; i < kWidgets; ++i) {
            // 20 runs give a new atlas at every 100th widget, and 1 run gives a single atlas. The
            // number must lie between 1 and kWidgets, since a larger one would make the divisor 0,
            // and should divide kWidgets evenly: 3 would start a fourth atlas at widget 1998.
            if (i % (kWidgets / runs) == 0) atlas = MakeAtlas();
            UISprite& sprite = *widgets.emplace_back(WexoTools::AddChildComp<UISprite>(rootObject));
            sprite.SetAtlas(atlas);
            sprite.SetDimensions(kSide, kSide);
            // Depths rise with the index, so the widgets of one atlas stay neighbours in depth.
            sprite.SetDepth(i);
            sprite.GetTransform().SetLocalPosition({PlaceOf(i, 0), 0});
        }
        RunFrames(3);
    }
    ~Crowd() { Scene::Clear(); }

    int CountFills() const {
        int fills = 0;
        for (const UIDrawCall* drawCall : rootPanel->GetDrawCalls()) fills += drawCall->GetFillCount();
        return fills;
    }

    std::vector<Handle<UISprite>> widgets;
};

/// The time is that of the central update alone. The argument is how many widgets move in each frame.
void UpdateOfTwentyDrawCalls(benchmark::State& state) {
    const Crowd crowd(20);
    // Building the crowd has filled draw calls already; this count is taken off at the end.
    const int fillsBefore = crowd.CountFills();
    int frame = 0;
    // Made a std::function once here, so that CountAllocations needs no conversion in each
    // iteration.
    const std::function<void()> update = [&] {
        ++frame;
        for (int i = 0; i < state.range(); ++i)
            crowd.widgets[i]->GetTransform().SetLocalPosition({PlaceOf(i, frame), 0});
        UIPanel::UpdatePanel();
    };
    size_t allocations = 0;
    for ([[maybe_unused]] auto iteration : state) allocations += CountAllocations(update);
    // A sum over all iterations, unlike the refills below, which are divided by the number of
    // frames.
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["refills_a_frame"] = static_cast<double>(crowd.CountFills() - fillsBefore) / frame;
}
BENCHMARK(UpdateOfTwentyDrawCalls)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// The baseline writes, uploads and draws the same quads with the program and the settings that a frame leaves behind.
void DrawMovingWidgets(benchmark::State& state) {
    const Crowd crowd(1);
    struct Vertex {
        Vector3 position;
        Vector2 uv;
        Color color;
    };
    std::vector<Vertex> vertices(kWidgets * 4);
    // The crowd has one atlas, and the baseline takes the first draw call's indices for all its
    // quads. They refer to the vertices written below, four for each widget.
    const std::vector<uint32_t> indices = crowd.rootPanel->GetDrawCalls()[0]->GetMesh().GetData().subMeshes[0];

    GLuint array = 0, buffers[2] = {};
    glGenVertexArrays(1, &array);
    glGenBuffers(2, buffers);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    // The vertex array remembers this element buffer, so the baseline only has to bind the array
    // again. The GL_ARRAY_BUFFER binding is not part of that state, which is why the baseline
    // binds it before each upload.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(indices).size_bytes(), indices.data(), GL_STATIC_DRAW);
    for (const auto& [channel, floats, offset] : {std::tuple{kPositionChannel, 3, offsetof(Vertex, position)},
                                                  {kUvChannel, 2, offsetof(Vertex, uv)},
                                                  {kColorChannel, 4, offsetof(Vertex, color)}}) {
        glVertexAttribPointer(channel, floats, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
        glEnableVertexAttribArray(channel);
    }

    int frame = 0;
    const auto ours = [&] {
        ++frame;
        for (int i = 0; i < kWidgets; ++i) crowd.widgets[i]->GetTransform().SetLocalPosition({PlaceOf(i, frame), 0});
        RunFrames(1);
        // Waits until the GPU is done, so that the time covers the drawing and not just the
        // issuing of commands. The baseline does the same.
        glFinish();
    };
    const auto bare = [&] {
        constexpr Vector2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < kWidgets * 4; ++i) {
            const Vector2 corner = kCorners[i % 4];
            // Uses the frame number that the other action has just advanced, so both draw the same
            // positions. A corner of 0 or 1 becomes an offset of -7 or 7 from the widget's place.
            vertices[i] = {{PlaceOf(i / 4, frame) + (corner - 0.5f) * Vector2(kSide), 0}, corner, Color::White()};
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBindVertexArray(array);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, std::span(vertices).size_bytes(), vertices.data(), GL_DYNAMIC_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        glFinish();
    };
    CompareWithBaseline(state, ours, bare);
    state.counters["draw_calls"] = crowd.rootPanel->GetAllChildrenDrawCallCount();
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &array);
}
BENCHMARK(DrawMovingWidgets);

}  // namespace
}  // namespace ferro
