#include <GLES3/gl3.h>

#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "support/Frames.h"
#include "support/Measure.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr float kSpacing = 6;
constexpr float kSide = 4;

/// Squares that share one mesh and one material, all in sight. Answers their matrices.
std::vector<Matrix4x4> AddSquares(const Ref<Mesh>& mesh, const Ref<Material>& material) {
    std::vector<Matrix4x4> matrices;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const Handle<GameObject> object = GameObject::Create();
        const Vector3 cell(i % kColumns - kColumns / 2, i / kColumns - kRows / 2, 0);
        object->GetTransform().SetLocalPose(cell * kSpacing, {}, Vector3(kSide));
        MeshRenderer::AddTo(*object, mesh, material);
        matrices.push_back(object->GetTransform().GetLocalToWorld());
    }
    return matrices;
}

/// The baseline makes the same draws with the program, the buffers and the settings that a frame leaves behind.
void DrawManySmallRenderers(benchmark::State& state) {
    AddTestCamera(320, 256);
    const std::vector<Matrix4x4> matrices = AddSquares(Mesh::CreateQuad(), MakeMaterial(kRed));
    RunFrames(1);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    const GLint location = glGetUniformLocation(program, "uObjectToWorld");

    CompareWithBaseline(
        state,
        [] {
            RunFrames(1);
            glFinish();
        },
        [&] {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            for (const Matrix4x4& matrix : matrices) {
                glUniformMatrix4fv(location, 1, GL_FALSE, &matrix[0].x);
                glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
            }
            glFinish();
        });
    Scene::Clear();
}
BENCHMARK(DrawManySmallRenderers);

/// Headless, where no swap holds the driver back. Ours ends each frame as the client does; the baseline also waits for
/// each frame to be drawn before the next one starts, so a ratio near 1 or below means that the bound on the frames in
/// flight still lets the next frame be made while the last one is drawn. Both runs count their last frame's drawing.
void ManySpritesOnOneSpot(benchmark::State& state) {
    constexpr int kSprites = 2000;
    constexpr int kFramesARun = 20;
    AddTestCamera(320, 256);
    const Ref<Material> material = MakeMaterial(kRed, "Engine/Transparent");
    for (int i = 0; i < kSprites; ++i) AddQuad(material, {}, 32);
    RunFrames(3);
    glFinish();

    CompareWithBaseline(
        state,
        [] {
            RunFrames(kFramesARun);
            glFinish();
        },
        [] {
            for (int frame = 0; frame < kFramesARun; ++frame) {
                RunFrames(1);
                glFinish();
            }
        });
    state.counters["frames_per_s"] = kFramesARun / state.counters["ours_us"] * 1e6;
    state.counters["baseline_frames_per_s"] = kFramesARun / state.counters["baseline_us"] * 1e6;
    Scene::Clear();
}
BENCHMARK(ManySpritesOnOneSpot)->Unit(benchmark::kMillisecond);

/// With transparency, a moving bone and a command buffer that is recorded anew.
void AllocationsOfADrawnFrame(benchmark::State& state) {
    const Handle<Camera> camera = AddTestCamera(320, 256);
    AddSquares(Mesh::CreateQuad(), MakeMaterial(kRed, "Engine/Transparent"));
    const auto skinned = GameObject::Create()->AddComponent<SkinnedMeshRenderer>();
    skinned->SetMesh(Mesh::CreateQuad());
    skinned->GetMesh()->Edit().boneWeights.assign(4, {{0}, {1}});
    skinned->GetMesh()->Edit().bindPoses.resize(1);
    skinned->SetBones({skinned->GetTransform()});
    skinned->SetSharedMaterial(MakeMaterial(kGreen));
    const auto buffer = std::make_shared<CommandBuffer>();
    camera->AddCommandBuffer(buffer);

    const PropertyId copy = "_copy";
    const std::function<void()> frame = [&] {
        skinned->GetTransform().Rotate(AngleAxis(1, kForward));
        buffer->Clear();
        buffer->GetTemporary(copy, {Screen::GetWidth(), Screen::GetHeight()});
        buffer->Blit(CameraTarget(), copy);
        buffer->Blit(copy, CameraTarget());
        RunFrames(1);
    };
    for (int warmUp = 0; warmUp < 3; ++warmUp) frame();
    size_t allocations = 0;
    for ([[maybe_unused]] auto iteration : state) allocations += CountAllocations(frame);
    state.counters["allocations"] = static_cast<double>(allocations);
    Scene::Clear();
}
BENCHMARK(AllocationsOfADrawnFrame);

}  // namespace
}  // namespace ferro
