/*
 * Times a frame of a crowded scene, doubles the content and times it again, each time splitting
 * the cost into the graphics driver's part and the rest. BusyScene holds the content: Grow adds a
 * fixed load and lets it run for a while, and Measure moves some widgets, draws and takes the
 * time, with a DriverSampler alive meanwhile to supply the share. Grow must come before each
 * Measure, because the second pair is reported as a ratio to the first.
 */
#include <chrono>
#include <random>

#include "DriverSampler.h"
#include "support/Firework.h"
#include "support/Measure.h"
#include "support/ModelCrowd.h"
#include "support/Pixels.h"
#include "support/UiScene.h"

namespace ferro {
namespace {

constexpr int kWidth = 1440;
constexpr int kHeight = 720;
constexpr int kModels = 100;
constexpr int kEffects = 30;
constexpr int kWidgets = 500;
constexpr int kMovingWidgets = 50;
constexpr int kFrames = 120;

struct FrameCost {
    double wholeMs;
    double outsideDriverMs;
};

/// Animated models, effects and widgets, some of which move, spread over the screen.
class BusyScene : ModelCrowd {
public:
    BusyScene() {
        // The view shrinks by the same factor as the positions of models and effects: 720 pixels
        // from the middle become 180 units and stay at the same point of the picture.
        mCamera->orthographicSize /= kPixelsAUnit;
        // The two cameras divide the layers between them. This one gets the lower depth and the
        // widgets' camera clears depth only, so the widgets are drawn over the models without
        // wiping them out.
        mCamera->cullingMask = ~mUi.camera->cullingMask;
        mUi.camera->clearMode = ClearMode::DepthOnly;
        mCamera->depth = mUi.camera->depth - 1;
        AddBundle("effect/firework_prefab.ferro3d", {{"firework.template.json", Firework()}});
        FxManager::GetInstance().PreLoadCommonFxTemplate("firework", {}, FxWeight::DontDestroyOnLoad);
        FinishLoads();
    }

    /// Adds as much again as the first call did.
    void Grow() {
        Add(kModels);
        // Goes over the whole list, so a second call also moves the models that were there before.
        for (const Handle<ModelData>& model : models) model->SetPosition(NextPlace() / kPixelsAUnit);
        for (int i = 0; i < kEffects; ++i) StartFirework()->SetPos(NextPlace() / kPixelsAUnit);
        for (int i = 0; i < kWidgets; ++i) {
            const Handle<Swatch> widget = mUi.AddSwatch(Color::White().WithAlpha(0.5f), NextPlace(), 24);
            // The first 50 of each 500 move, so the moving part stays one in ten after the scene
            // has doubled.
            if (i < kMovingWidgets) mMoving.push_back(widget);
        }
        RunFrames(kFrames);
    }

    FrameCost Measure() {
        // Starts before the clock and is read while its timer still runs, so the samples cover the
        // whole timed span.
        const DriverSampler sampler;
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            for (const Handle<Swatch>& widget : mMoving) widget->GetTransform().SetLocalPosition(NextPlace());
            RunFrames(1);
            ScreenCentre();  // Waits for the picture.
        }
        // For example, 2400 ms for 120 frames give 20 ms a frame, and a share of 0.25 outside the
        // driver makes 5 ms of that.
        const std::chrono::duration<double, std::milli> frame = (std::chrono::steady_clock::now() - start) / kFrames;
        return {frame.count(), frame.count() * sampler.GetShareOutsideDriver()};
    }

private:
    static constexpr float kPixelsAUnit = 4;

    /// In pixels from the middle of the screen.
    Vector3 NextPlace() {
        // The cast comes before the subtraction because the generator's values are unsigned: a
        // remainder of 0 must give -720, not wrap to a huge number. So x runs from -720 to 719 and
        // y from -360 to 359.
        return {static_cast<int>(mRandom() % kWidth) - kWidth / 2, static_cast<int>(mRandom() % kHeight) - kHeight / 2,
                0};
    }

    UiScene mUi{kWidth, kHeight};
    Handle<Camera> mCamera = AddTestCamera(kWidth, kHeight);
    std::vector<Handle<Swatch>> mMoving;
    // Keeps its default seed, so the places come in the same sequence on each run.
    std::mt19937 mRandom;
    Subscription mTick = FrameLoop::At(Phase::Animation).Subscribe([] { FxManager::GetInstance().OnUpdate(); });
};

void FrameOfABusyScene(benchmark::State& state) {
    BusyScene scene;
    for ([[maybe_unused]] auto iteration : state) {
        scene.Grow();
        const FrameCost busy = scene.Measure();
        scene.Grow();
        const FrameCost doubled = scene.Measure();
        state.counters["frame_ms"] = busy.wholeMs;
        state.counters["outside_driver_ms"] = busy.outsideDriverMs;
        state.counters["outside_driver_share"] = busy.outsideDriverMs / busy.wholeMs;
        state.counters["doubled_frame_ratio"] = doubled.wholeMs / busy.wholeMs;
        state.counters["doubled_outside_ratio"] = doubled.outsideDriverMs / busy.outsideDriverMs;
    }
}
BENCHMARK(FrameOfABusyScene)->Iterations(1);

}  // namespace
}  // namespace ferro
