#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"
#include "shell/diagnostics/ProfileRecordToFile.h"
#include "support/ClientFolders.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

using Recorder = ProfileRecordToFile;

void Sample(std::string_view name, int milliseconds) {
    const ProfileSample sample(name);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

TEST(ProfileRecordToFileTest, ExportsSumUpEachFrame) {
    Time::SetStep(std::nullopt);
    Sample("before the start", 0);
    Recorder::Start();
    RunFrames(1);
    Sample("say \"a\"", 2);
    RunFrames(1);
    Sample("say \"a\"", 2);
    Sample("say \"a\"", 2);
    Recorder::BeginSample("over two frames");
    RunFrames(1);
    Recorder::EndSample();

    const Json json = Json::Parse(Recorder::ExportToJson());
    ASSERT_EQ(json.AsArray().size(), 2u);
    const Json& item = json.AsArray()[0];
    EXPECT_EQ(item["name"], Json("say \"a\""));
    EXPECT_EQ(item["frameCallCountDic"], Json::Parse(R"({"1": 1, "2": 2})"));
    const float first = item["frameTimeCostDic"]["1"].AsFloat(), second = item["frameTimeCostDic"]["2"].AsFloat();
    EXPECT_GE(second, 4);

    const int worst = second > first ? 2 : 1;
    const std::string csv = Recorder::ExportToCSV();
    EXPECT_THAT(Split(csv, '\n'),
                testing::ElementsAre(testing::StartsWith("Item,FirstCallFrame,"),
                                     fmt::format(R"("say ""a""",1,{},1,{},{},{},{},3,{})", first, worst,
                                                 std::max(first, second), worst, first + second, (first + second) / 3),
                                     R"("over two frames",0,0,0,0,0,0,0,0,0)", ""));
    EXPECT_TRUE(Recorder::IsStart());
}

TEST(ProfileRecordToFileTest, AnOpenNameIsNotPushedAgainAndNothingIsStored) {
    const ClientFolders folders;
    const LogCapture log;
    Recorder::Start();
    Recorder::BeginSample("twice");
    Recorder::BeginSample("twice");
    Recorder::EndSample();
    EXPECT_FALSE(log.Has("no sample is open"));
    Recorder::EndSample();
    EXPECT_TRUE(log.Has("no sample is open"));

    Recorder::ExportToCSV();
    EXPECT_TRUE(log.Has("SaveToFile: Unsupport platform"));
    for (const auto& file : std::filesystem::recursive_directory_iterator(folders.writable.Path())) {
        EXPECT_NE(file.path().extension(), ".csv");
    }
}

}  // namespace
}  // namespace ferro
