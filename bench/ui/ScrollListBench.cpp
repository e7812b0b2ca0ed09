#include "support/Frames.h"
#include "support/Measure.h"
#include "support/UiWindows.h"
#include "ui/scroll/UIScrollViewSystem.h"
#include "ui/toolkit/UISprite.h"

namespace ferro {
namespace {

constexpr int kRow = 100;
/// The stretch that is scrolled to and fro, in cells: the page rule binds and releases all along it.
constexpr int kStretch = 90;

class ScrollingList {
public:
    ScrollingList(UiWindows& ui, int cellCount, int firstCell) : mFirstCell(firstCell) {
        GameObject& pattern = UISprite::Create("row", ui.windows.uiRoot, "common", "row")->GetGameObject();
        pattern.GetComponent<UISprite>()->PerfectAfterLoad = false;
        mList = UIScrollViewSystem::Create(ui.windows.uiRoot, {300, 4 * kRow}, {300, kRow}, cellCount,
                                           UIScrollViewSystem::Movement::Vertical, pattern, {}, "", 1);
        mList->needPreLoadCell = true;
    }

    /// A frame for each cell on the way, in which this list is the only one that moves.
    void ScrollThereAndBack() {
        for (int step = 0; step < 2 * kStretch; ++step) {
            mList->MoveTo(mFirstCell + kStretch - std::abs(kStretch - step), true);
            RunFrames(1);
        }
    }

private:
    Handle<UIScrollViewSystem> mList;
    int mFirstCell;
};

// Whole frames, drawing included, in the middle of 100,000 cells against the same in a list of 100.
void ScrollLongList(benchmark::State& state) {
    UiWindows ui(480, 480);
    ui.AddAtlas("common", {{"row"}});
    ScrollingList longList(ui, 100'000, 50'000), shortList(ui, 100, 0);
    longList.ScrollThereAndBack();
    shortList.ScrollThereAndBack();
    CompareWithBaseline(
        state, [&] { longList.ScrollThereAndBack(); }, [&] { shortList.ScrollThereAndBack(); });
}
BENCHMARK(ScrollLongList)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ferro
