#include <fstream>
#include <sstream>

#include "platform/engine/scene/Scene.h"
#include "support/Frames.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
// A sanitizer keeps freed memory aside for a while and shadows whatever is touched, so what the process holds says
// little; what is allocated, at the end, shows a queue that grows. The runtime has this, though the compiler brings
// no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

void StartCountingMemory() {}
int64_t MostMemoryHeld() {
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
}
#else
int64_t StatusBytes(std::string_view field) {
    std::stringstream status;
    status << std::ifstream("/proc/self/status").rdbuf();
    const std::string text = status.str();
    return std::stoll(text.substr(text.find(field) + field.size())) * 1024;
}

void StartCountingMemory() {
    // Writing 5 starts the peak afresh from what is held now.
    std::ofstream("/proc/self/clear_refs") << "5";
}
int64_t MostMemoryHeld() {
    return StatusBytes("VmHWM:");
}
#endif

// Headless, nothing is swapped: were the frames in flight unbounded, a driver that draws on threads of its own would
// queue each of these frames, most of a megabyte apiece.
TEST(Window, HeadlessFramesStayWithinBoundedMemory) {
    constexpr int kSprites = 2000;
    constexpr int kFrames = 240;
    constexpr int64_t kAllowedGrowth = int64_t{32} << 20;
    AddTestCamera(128, 128);
    const Ref<Material> material = MakeMaterial(kRed, "Engine/Transparent");
    for (int i = 0; i < kSprites; ++i) AddQuad(material, {}, 32);
    RunFrames(3);
    StartCountingMemory();
    const int64_t before = MostMemoryHeld();

    RunFrames(kFrames);
    EXPECT_LT(MostMemoryHeld() - before, kAllowedGrowth);
    EXPECT_THAT(ScreenCentre(), IsColor(kRed));
    Scene::Clear();
}

}  // namespace
}  // namespace ferro
