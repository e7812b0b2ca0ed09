/*
 * Compares loading an asset from a bundle full of large neighbours with loading the same asset
 * from one whose neighbours are tiny. Both files are written before the timing, and each pass
 * opens, loads, unloads and runs a frame.
 */
#include <random>

#include "platform/engine/content/TextAsset.h"
#include "support/Bundles.h"
#include "support/Frames.h"
#include "support/Measure.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

constexpr int kOtherAssets = 32;

std::string Noise(size_t size) {
    // The fixed seed gives the same bytes on each run, and the wanted asset is identical in both
    // bundles.
    std::mt19937 random(1);
    std::string bytes(size, 0);
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

std::string BundleWithOthersOf(size_t size) {
    TestFiles files = {{"wanted.bytes", Noise(128 * 1024)}};
    for (int i = 0; i < kOtherAssets; ++i) files.emplace_back(fmt::format("other{}.bytes", i), Noise(size));
    return MakeBundle(files);
}

void OpenAndLoadOne(const std::string& file) {
    const Ref<Bundle> bundle = Bundle::FromFile(file);
    // Using the size keeps the compiler from dropping the load as unneeded.
    benchmark::DoNotOptimize(bundle->Load<TextAsset>("wanted")->GetBytes().size());
    bundle->Unload(true);
    RunFrames(1);
}

/// The ratio stays near 1 as long as the 32 MB beside the wanted asset are not read.
void LoadOneAssetOfALargeBundle(benchmark::State& state) {
    const TempFolder folder;
    const std::string large = folder.Write("large.ferro3d", BundleWithOthersOf(1024 * 1024));
    // Has as many entries as the large one, so only the neighbours' size differs.
    const std::string small = folder.Write("small.ferro3d", BundleWithOthersOf(16));
    CompareWithBaseline(
        state, [&] { OpenAndLoadOne(large); }, [&] { OpenAndLoadOne(small); });
}
BENCHMARK(LoadOneAssetOfALargeBundle);

}  // namespace
}  // namespace ferro
