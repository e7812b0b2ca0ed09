/*
 * Measures named samples in real time and sums them by name and frame. BeginSample finds or makes
 * the item of that name, opens it and puts it on a stack; EndSample closes the innermost one and
 * adds its time to the entry of the current frame. An export first stops recording, so that open
 * samples are closed, then builds its text from all items, hands it to SaveToFile and resumes if
 * recording was on. All of it works on one shared recorder.
 */
#include "shell/diagnostics/ProfileRecordToFile.h"

#include <deque>

#include "core/BLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"

namespace ferro {
namespace {

constexpr size_t kLongestName = 200;
constexpr std::string_view kCsvHeader =
    "Item,FirstCallFrame,FirstCallTimeCost,CallCountInFirstCallFrame,MaxTimeCostFrame,MaxTimeCost,"
    "CallCountInMaxTimeCostFrame,TotalTimeCost,TotalCallCount,AvgTimeCost\n";

struct FrameCost {
    int frame = 0;
    float milliseconds = 0;
    int calls = 0;
};

struct Item {
    std::string name;
    // One entry for each frame in which the sample ended properly, so only the last entry can
    // still grow.
    std::vector<FrameCost> frames;  // In the order of time.
    bool isOpen = false;
    double recordBeginTime = 0;
    int recordBeginFrame = 0;

    void Begin() {
        isOpen = true;
        recordBeginTime = Time::GetRealTimeAsDouble();
        recordBeginFrame = Time::GetFrameCount();
    }

    // Adds the elapsed time to the entry of this frame, making one if the last entry is of an
    // earlier frame. Two calls of 2 ms and 3 ms in frame 120 leave {120, 5, 2}. A sample that
    // crossed into another frame adds nothing, but is closed all the same so that it can begin
    // again.
    void End() {
        if (Time::GetFrameCount() == recordBeginFrame) {
            if (frames.empty() || frames.back().frame != recordBeginFrame) frames.push_back({recordBeginFrame});
            frames.back().milliseconds += static_cast<float>((Time::GetRealTimeAsDouble() - recordBeginTime) * 1000);
            ++frames.back().calls;
        }
        isOpen = false;
        recordBeginTime = recordBeginFrame = 0;
    }

    // With frame 10 at 2 ms in 1 call and frame 12 at 6 ms in 3 calls, the line has first 10, 2,
    // 1, worst 12, 6, 3, total 8 in 4 calls and average 2. Of equally slow frames the earliest is
    // the worst one. An item without frames gives zeros, and the check on the call count avoids a
    // division by zero.
    std::string ToCsvLine() const {
        const FrameCost first = frames.empty() ? FrameCost() : frames.front();
        FrameCost worst, total;
        for (const FrameCost& cost : frames) {
            if (cost.milliseconds > worst.milliseconds) worst = cost;
            total.milliseconds += cost.milliseconds;
            total.calls += cost.calls;
        }
        // Quotes within the name are doubled, as CSV asks, so that a name with quotes or commas
        // stays one field.
        return fmt::format("\"{}\",{},{},{},{},{},{},{},{},{}\n", ReplaceAll(name, "\"", "\"\""), first.frame,
                           first.milliseconds, first.calls, worst.frame, worst.milliseconds, worst.calls,
                           total.milliseconds, total.calls, total.calls ? total.milliseconds / total.calls : 0);
    }

    Json ToJson() const {
        // Both members are keyed by the frame number as text and hold the same keys.
        Json::Members times, calls;
        for (const FrameCost& cost : frames) {
            times.emplace_back(std::to_string(cost.frame), cost.milliseconds);
            calls.emplace_back(std::to_string(cost.frame), cost.calls);
        }
        return Json::Members{{"name", name},
                             {"frameTimeCostDic", std::move(times)},
                             {"frameCallCountDic", std::move(calls)},
                             {"recordBeginTime", recordBeginTime},
                             {"recordBeginFrame", recordBeginFrame}};
    }
};

struct Recorder {
    bool isStart = false;
    // itemDic and the stack point into this container. A deque leaves its elements in place when
    // it grows at the end; a vector would move them and leave those pointers dangling.
    std::deque<Item> items;  // In the order of first use.
    TextMap<Item*> itemDic;
    std::vector<Item*> recordingItemStack;

    Item& Find(std::string_view name) {
        if (const auto known = itemDic.find(name); known != itemDic.end()) return *known->second;
        Item& item = items.emplace_back(Item{std::string(name)});
        itemDic.emplace(name, &item);
        return item;
    }

    // The stack must not be empty; both callers check that first.
    void EndInnermost() {
        recordingItemStack.back()->End();
        recordingItemStack.pop_back();
    }
};

Recorder& State() {
    return Immortal<Recorder>();
}

// Stopping comes before building, so that the samples still open are counted. They are not opened
// again afterwards, even if recording resumes.
std::string Export(std::string_view suffix, std::string (*build)()) {
    const bool wasOn = ProfileRecordToFile::IsStart();
    ProfileRecordToFile::Stop();
    std::string text = build();
    ProfileRecordToFile::SaveToFile(text, suffix, "utf-8");
    if (wasOn) ProfileRecordToFile::Start();
    return text;
}

}  // namespace

bool ProfileRecordToFile::IsStart() {
    return State().isStart;
}

void ProfileRecordToFile::Start() {
    if (!std::exchange(State().isStart, true)) BLog::Log("ProfileRecordToFile Start");
}

void ProfileRecordToFile::Stop() {
    while (!State().recordingItemStack.empty()) State().EndInnermost();
    State().isStart = false;
}

void ProfileRecordToFile::Clear() {
    // Items, lookup and stack are replaced together, so no pointer to a forgotten item remains.
    // Samples open at this moment are dropped without being counted.
    State() = {.isStart = IsStart()};
}

void ProfileRecordToFile::BeginSample(std::string_view name) {
    if (!IsStart() || name.empty()) return;
    // The test counts bytes, the cut counts UTF-16 units: 150 characters of three bytes each make
    // 450 bytes and take the cutting branch, yet come out whole at 150 units. Longer names that
    // agree in their first 200 units share one item.
    Item& item =
        name.size() > kLongestName ? State().Find(ToUtf8(ToUtf16(name).substr(0, kLongestName))) : State().Find(name);
    // An item has room for one begin time only, so opening it twice would lose the first and put
    // it on the stack twice.
    if (item.isOpen) return;
    item.Begin();
    State().recordingItemStack.push_back(&item);
}

void ProfileRecordToFile::EndSample() {
    if (!IsStart()) return;
    if (State().recordingItemStack.empty()) {
        BLog::LogWarning("ProfileRecordToFile EndSample: no sample is open");
        return;
    }
    State().EndInnermost();
}

std::string ProfileRecordToFile::ExportToJson() {
    return Export("json", [] {
        Json::Array items;
        for (const Item& item : State().items) items.push_back(item.ToJson());
        return Json(std::move(items)).ToText();
    });
}

std::string ProfileRecordToFile::ExportToCSV() {
    return Export("csv", [] {
        std::string text(kCsvHeader);
        for (const Item& item : State().items) text += item.ToCsvLine();
        return text;
    });
}

void ProfileRecordToFile::SaveToFile(std::string_view /*content*/, std::string_view /*suffix*/,
                                     std::string_view /*encoding*/) {
    BLog::LogWarning("ProfileRecordToFile SaveToFile: Unsupport platform");
    BLog::Log("ProfileRecordToFile SaveToFile path={0}", "");
}

void ProfilerHelper::PrintBVPROFILERStatus() {
    BLog::Log("BV_PROFILER is closed.");
    BLog::Log("ENABLE_PROFILER is closed.");
}

}  // namespace ferro
