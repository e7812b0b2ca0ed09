/*
 * Checks the base services one by one: numbers, text, JSON, curves, time, signals, logging,
 * threads, files and preferences. Most tests feed in edge values and compare the results exactly.
 * Those that touch the frame loop let time pass with RunFrameOf or RunFrames, because game time,
 * fixed steps and work posted to the main thread only move on with a frame. File tests work in
 * temporary folders.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <functional>

#include "platform/engine/base/AnimationCurve.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Preferences.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Threads.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/ProcessState.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(Numbers, ConvertAnyRealNumberSafely) {
    EXPECT_EQ(ToInteger(NAN), 0);
    EXPECT_EQ(ToInteger(-2.9), -2);
    // Two to the 63rd is one more than the largest int64_t, so it is held at the limit; converting
    // it directly would be undefined in C++.
    EXPECT_EQ(ToInteger<int64_t>(0x1p63), INT64_MAX);
    EXPECT_EQ(ToInteger<uint8_t>(-1e300), 0);
    // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
    EXPECT_EQ(ParseInt(" +12 "), 12);
    // One sign is allowed and nothing may follow the digits. The last text is one more than the
    // largest 32-bit integer and is refused, not clamped.
    for (const char* bad : {"", "+", "+-1", "1x", "1.5", "2147483648"}) EXPECT_FALSE(ParseInt(bad)) << bad;
}

TEST(Text, ReplacesWhatIsNotValidUnicode) {
    EXPECT_EQ(ToUtf16("a铁😀"), u"a铁😀");
    EXPECT_EQ(ToUtf8(u"a铁😀"), "a铁😀");
    // The literal is split because a hex escape takes in every hex digit after it and would
    // swallow the b.
    EXPECT_EQ(ToUtf16("a\xFF"
                      "b"),
              u"a\uFFFDb");
    // The emoji takes two UTF-16 units; a view of one unit leaves half a pair, which cannot be
    // encoded.
    EXPECT_EQ(ToUtf8(std::u16string_view(u"😀", 1)), "\uFFFD");
}

TEST(Json, KeepsOrderAndRefusesHostileText) {
    // The first number is 2 to the 53rd plus 1, which a double cannot hold, so it only survives
    // the round trip if integers are kept apart from fractions. The keys are out of alphabetical
    // order to show that their order is kept.
    constexpr std::string_view kText = R"({"z":9007199254740993,"a":[0.5,"\"",null,true],"m":{}})";
    EXPECT_EQ(Json::Parse(kText).ToText(), kText);
    // A missing member can be looked into further, and only the last step supplies the default.
    EXPECT_EQ(Json::Parse(kText)["absent"]["deeper"].AsInt(3), 3);
    EXPECT_THROW(Json::Parse(kText)["z"].AsString(), DataError);
    // The last text nests 100,000 arrays: it must end in a DataError, not in an exhausted stack.
    for (const std::string& bad :
         {std::string(), std::string("{} x"), std::string("1e999"), std::string(100'000, '[')}) {
        EXPECT_THROW(Json::Parse(bad), DataError);
    }
}

TEST(AnimationCurve, FollowsItsTangents) {
    // The keys come out of order and must be sorted. With flat tangents, time 0.5 is a quarter of
    // the way from 0 to 2 and gives 4 * 0.15625 = 0.625. The infinite tangent makes the stretch
    // after 2 a step that holds 4 until 3, and a time that is not a number takes the last key.
    const AnimationCurve curve({{2, 4, 0, INFINITY}, {0, 0}, {3, 9}});
    const std::pair<float, float> points[] = {{-1, 0}, {0.5f, 0.625f}, {1, 2}, {2.9f, 4}, {3, 9}, {NAN, 9}};
    for (const auto& [time, value] : points) EXPECT_FLOAT_EQ(curve.Evaluate(time), value) << time;
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0, 1, 4, 3).Evaluate(1), 1.5f);
}

class StepCounter : public FerroBehaviour {
    FERRO_OBJECT(StepCounter, FerroBehaviour);

public:
    std::vector<float> steps;

private:
    // Within a fixed step the delta time is the length of the step, not that of the frame.
    void OnFixedStep() override { steps.push_back(Time::GetDeltaTime()); }
};

FERRO_DESCRIBE(StepCounter) {}

TEST(Time, ScalesGameTimeAndFillsItWithFixedSteps) {
    const Handle<StepCounter> counter = GameObject::Create()->AddComponent<StepCounter>();
    RunFrameOf(0);
    Time::SetTimeScale(0.5f);
    RunFrameOf(2);
    EXPECT_EQ(Time::GetRealTime(), 2);
    EXPECT_EQ(Time::GetTime(), 1);
    EXPECT_EQ(Time::GetDeltaTime(), 1);
    // Two real seconds at half scale are one game second, filled by 50 steps of 0.02. The empty
    // frame before it adds none.
    EXPECT_EQ(counter->steps, std::vector(50, 0.02f));

    // Both values must be refused: the scale stays 0.5, so 1e9 seconds give 5e8. At 0.02 each that
    // would be 25 billion fixed steps, so the frame can only finish if their number is limited.
    Time::SetFixedDeltaTime(0);
    Time::SetTimeScale(NAN);
    RunFrameOf(1e9);
    EXPECT_EQ(Time::GetTime(), 5e8f);
}

TEST(Signal, LetsListenersJoinLeaveAndFailInsideACall) {
    const LogCapture log;
    Signal<int> signal;
    std::string heard;
    Subscription second, late;
    // During the first call this listener adds a late one, removes itself and the second before
    // its turn, and then throws. The late one must not hear the call in which it joined, so only
    // the 2 is heard, and the exception ends up as one logged error.
    Subscription first = signal.Subscribe([&](int) {
        late = signal.Subscribe([&](int number) { heard += std::to_string(number); });
        first = second = nullptr;
        ThrowMissingObject();
    });
    second = signal.Subscribe([&](int) { heard += "second"; });
    signal.Emit(1);
    signal.Emit(2);
    EXPECT_EQ(heard, "2");
    EXPECT_EQ(log.Errors().size(), 1);
}

TEST(EngineLog, TracesOfErrorsNameTheFunctionsAsTheyAreWritten) {
    EngineLog::SetConsoleEnabled(false);
    EngineLog::SetStackTraceEnabled(LogType::Error, true);
    std::string trace;
    const int hook =
        EngineLog::AddHook([&](std::string_view, std::string_view stackTrace, LogType) { trace = stackTrace; });
    EngineLog::Error("attempt to call a nil value");
    // The hook writes to a local string by reference, so it must go before the string does.
    EngineLog::RemoveHook(hook);
    EXPECT_THAT(trace, HasSubstr("at engine_test(ferro::EngineLog::Write(ferro::LogType, std::basic_string_view<"));
    EXPECT_THAT(trace, HasSubstr("\n  at engine_test(testing::Test::Run()+0x"));
    EXPECT_THAT(trace, Not(HasSubstr("_Z")));

    const std::pair<std::string_view, std::string_view> names[] = {
        {"_ZN5ferro9EngineLog17CaptureStackTraceB5cxx11Ev", "ferro::EngineLog::CaptureStackTrace[abi:cxx11]()"},
        {"main", "main"},
        {"i", "i"},
        {"_ZN5ferro", "_ZN5ferro"},
        {"", ""},
    };
    for (const auto& [symbol, name] : names) EXPECT_EQ(EngineLog::ReadableName(symbol), name);

    // The forms in which the C library describes a frame: an address may lie below its symbol, or in no function.
    const std::pair<std::string_view, std::string_view> frames[] = {
        {"/opt/bin/game(_ZN5ferro4MainEv+0x1a) [0x55d0]", "game(ferro::Main()+0x1a)"},
        {"/usr/lib/x86_64-linux-gnu/libgame.so(_ZN5ferro4MainEv-0x10) [0x7f00]", "libgame.so(ferro::Main()-0x10)"},
        {"/usr/lib/x86_64-linux-gnu/libc.so.6(+0x29d90) [0x7f00]", "libc.so.6(+0x29d90)"},
        {"/usr/lib/x86_64-linux-gnu/libc.so.6() [0x7f00]", "libc.so.6()"},
        {"/opt/bin/game() [0x7f00]", "game()"},
        {"[0x7f00]", "[0x7f00]"},
    };
    // The folder and the address are dropped and the symbol is made readable, but a frame that
    // consists only of an address keeps it.
    for (const auto& [frame, shown] : frames) EXPECT_EQ(EngineLog::ReadableFrame(frame), shown);
}

TEST(Worker, HandsResultsToTheMainThreadInOrder) {
    Worker worker;
    std::vector<int> results;
    // A job that throws must not end the worker: the three after it still run.
    worker.Post(ThrowMissingObject);
    for (int i = 0; i < 3; ++i) {
        worker.Post([&results, i] { MainThread::Post([&results, i] { results.push_back(i); }); });
    }
    worker.WaitUntilIdle();
    // The jobs are finished, but what they posted waits for a frame. The results are therefore
    // only touched on the main thread and need no lock.
    EXPECT_TRUE(results.empty());
    RunFrames(1);
    EXPECT_EQ(results, std::vector({0, 1, 2}));
}

TEST(Files, AReplacedFileIsWrittenThroughNoLinkNorOverAFileBesideIt) {
    namespace fs = std::filesystem;
    const TempFolder folder;
    // What stands where the new content is first put while it is written.
    const std::string aside = fmt::format("out/a.txt.{}.part", gettid());
    const std::function<void()> plants[] = {
        [&] { fs::create_symlink(folder / "theirs.txt", folder / aside); },
        [&] { folder.Write(aside, "their own"); },
    };
    for (const auto& plant : plants) {
        folder.Write("theirs.txt", "theirs");
        folder.Write("out/a.txt", "old");
        // Planted after out/a.txt is written, so that the folder out exists by then.
        plant();
        ReplaceFile(folder / "out/a.txt", AsBytes(std::string_view("new")));
        EXPECT_EQ(folder.Read("out/a.txt"), "new");
        EXPECT_EQ(folder.Read("theirs.txt"), "theirs");
        // What was planted must survive: the link still leads to their unchanged file, or the
        // plain file keeps its own content.
        EXPECT_EQ(folder.Read(aside), fs::is_symlink(folder / aside) ? "theirs" : "their own");
        fs::remove(folder / aside);
    }
    // Only a.txt may remain, so no temporary file is left behind under another name either.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "out"), fs::directory_iterator()), 1);
}

TEST(Preferences, AreReadFromDiskAndWrittenBack) {
    const TempFolder folder;
    folder.Write("preferences.json", R"({"visits": 2})");
    Application::Options.writablePath = folder.Path();
    EXPECT_EQ(Preferences::GetInt("visits"), 2);
    EXPECT_EQ(Preferences::GetString("visits", "none"), "none");
    Preferences::SetString("language", "zh");
    // A change reaches the disk without a separate save, and the value read earlier is kept beside
    // it, in order.
    EXPECT_EQ(Json::Parse(folder.Read("preferences.json")).ToText(), R"({"visits":2,"language":"zh"})");

    const TempFolder another;
    another.Write("preferences.json", R"({"visits": 3})");
    Application::Options.writablePath = another.Path();
    EXPECT_EQ(Preferences::GetInt("visits"), 2) << "they are read once";
    // Dropping the kept state makes the next call read again, now from the second folder, which
    // knows nothing of the language.
    test::ProcessState::Renew<std::shared_ptr<Preferences::Kept>>();
    EXPECT_EQ(Preferences::GetInt("visits"), 3);
    EXPECT_FALSE(Preferences::Has("language"));
}

}  // namespace
}  // namespace ferro
