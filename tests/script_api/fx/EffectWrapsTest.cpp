#include "assets/batch/BatchManager.h"
#include "fx/effects/AttachedFX.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "script_api/ScriptApiTest.h"
#include "support/EffectPackage.h"

namespace ferro {
namespace {

using testing::IsEmpty;

class EffectWraps : public ScriptApiTest {
protected:
    EffectWraps() {
        package.AddEffect("spark");
        Run(R"(events = {}
               function note(text) return function() events[#events + 1] = text end end
               function spawn(type, onReady, onEnd, fx)
                   local info = SceneFx.mSceneBuildInfo
                   info:Reset()
                   info.fxName, info.spawnPos, info.fxType, info.hideFxStrategy = "Spark", {x = 1, y = 2, z = 3}, type, 2
                   info.sucCallBack, info.destroyCallBack = onReady, onEnd
                   fx = fx or CSceneFxManager.GetInstance():CreateSceneFx()
                   fx:Create(info)
                   return fx
               end)");
    }

    std::string Events() { return Run("return table.concat(events, ',')"); }

    EffectPackage package;
};

TEST_F(EffectWraps, TwoCreationsShareALoadAndEndAfterTheirLifeTime) {
    Run("a = spawn(0, note 'a', note 'a ended') spawn(0, note 'b', note 'b ended', SceneFx.New()) collectgarbage()");
    EXPECT_EQ(BatchManager::instance().GetBatchCount(), 1);
    package.FinishLoads();
    EXPECT_EQ(Run("a:Destroy() object = a:GetGameobject() return a:GetPosition().z"), "3");
    EXPECT_EQ(Run("a:SetPosition(1, 2, 3) return a:GetPosition().z"), "-3");
    RunFrames(50);
    EXPECT_EQ(Events(), "a,b");
    RunFrames(15);
    EXPECT_EQ(Events(), "a,b,a ended,b ended");
    EXPECT_EQ(Run("a:SetScale(2) a:Destroy() return a:GetGameobject(), spawn(2):GetGameobject() == object"),
              "nil true");
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(EffectWraps, APlayOnceHideEffectPlaysAgainWhenShown) {
    Run("fx = spawn(1)");
    package.FinishLoads();
    const Handle<ParticleSystem> system = GameObject::Find("SceneFxInstaceRoot/spark")->GetComponent<ParticleSystem>();
    for (int round = 0; round < 2; ++round) {
        RunFrames(20);
        EXPECT_FALSE(system->GetParticles().empty());
        RunFrames(50);
        EXPECT_FALSE(system->GetGameObject().IsActiveSelf());
        Run("fx:SetHideObject(false)");
    }
}

TEST_F(EffectWraps, CallbacksMayDestroyTheirEffectAndStartAnother) {
    Run(R"(first = spawn(2, function()
               first:Destroy()
               second = spawn(2, note 'second', function()
                   second:Destroy()
                   third = spawn(2, note 'third', note 'third ended')
               end)
           end, note 'first ended'))");
    package.FinishLoads();
    Run("second:Destroy()");
    RunFrames(1);
    Run("third:Destroy()");
    EXPECT_EQ(Events(), "first ended,second,third,third ended");
    EXPECT_EQ(FxManager::GetInstance().GetTotalEffectCount(), 0);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(EffectWraps, APreloadCallsBackOnceHoweverItEnds) {
    package.AddBundle("effect/hollow_prefab.ferro3d", {});
    Run("function preload(name) return FxManager.GetInstance():PreLoadCommonFxTemplate(name, note(name), 1) end");
    EXPECT_EQ(Run("return preload 'spark', preload 'spark', preload ''"), "true false false");
    package.FinishLoads();
    EXPECT_EQ(Run("return preload 'spark', preload 'hollow'"), "false true");
    package.FinishLoads();
    EXPECT_TRUE(log.Has("Error: Effect Prefab Gameobject is null!!: hollow"));
    EXPECT_EQ(Run("return preload 'hollow'"), "true");
    package.FinishLoads();
    Run("preload 'absent'");
    package.FinishLoads();
    EXPECT_EQ(Events(), "spark,hollow,hollow,absent");
}

TEST_F(EffectWraps, ASecondManagerMayBeCollectedWhileItLoads) {
    Run("FxManager.New():PreLoadMainRoleFxTemplate('spark', note 'loaded', 1, 0) collectgarbage()");
    package.FinishLoads();
    EXPECT_EQ(Events(), "loaded");
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(EffectWraps, RecordsAreSharedWithTheScripts) {
    EXPECT_EQ(Run(R"(local record = HardWareQuality.QualityInfo.New()
                     HardWareQuality.SetLowQualityInfo(record)
                     record.mParticleBalanceCount = 7
                     AttachedFX.mStaticBuildInfo.StickMode:Set(1, "hand", {x = 0, y = 1, z = 0})
                     return HardWareQuality.GetQualityInfo().mParticleBalanceCount)"),
              "7");
    EXPECT_EQ(AttachedFX::mStaticBuildInfo->StickMode->BoneName, "hand");
}

TEST_F(EffectWraps, TheNameOfANewBuildRecordIsNilUntilItIsSetOrReset) {
    for (const std::string_view record : {"SceneFxBuildInfo", "AttachFxBuildInfo"}) {
        const std::string field = record == "SceneFxBuildInfo" ? "fxName" : "PSName";
        EXPECT_EQ(Run(fmt::format(R"(local info, answers = {0}.New(), {{}}
                                     answers[1] = tostring(info.{1})
                                     info.{1} = "spark"
                                     answers[2] = info.{1}
                                     info.{1} = nil
                                     answers[3] = tostring(info.{1})
                                     info:Reset()
                                     answers[4] = "[" .. info.{1} .. "]"
                                     return table.concat(answers, " "))",
                                  record, field)),
                  "nil spark nil []")
            << record;
    }
    // A record without a name makes nothing, as one with an empty name.
    Run("local fx = CSceneFxManager.GetInstance():CreateSceneFx() fx:Create(SceneFxBuildInfo.New()) nameless = fx");
    EXPECT_EQ(Run("return nameless:GetGameobject()"), "nil");
    EXPECT_THAT(log.Errors(), IsEmpty());
}

}  // namespace
}  // namespace ferro
