#include "fx/effects/FxManager.h"
#include "models/spawn/ObjectSpawn.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "script_api/LuaBinder.h"
#include "support/LogCapture.h"
#include "support/ModelScene.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

constexpr const char* kHelpers = R"(
    registry = ModelDataManager.GetInstance()
    function Vector(x, y, z) return {x = x, y = y, z = z, w = 0} end
    function Describe(animations, ...)
        local vpi = VisualPropertyInfo.New()
        if animations then vpi:setBoneAndAnim("hero_bone", animations) end
        for _, part in ipairs({...}) do vpi:addPartElement(unpack(part)) end
        return vpi
    end
    body, head, legs = {"body", "body", "red_mat"}, {"head", "head", "green_mat"}, {"legs", "legs", "red_mat"}
    hat = {"head", "hat", "blue_mat"}
)";

class ModelScripts : public testing::Test, public ModelScene {
protected:
    ModelScripts() {
        LuaBinder::Bind(LuaScriptMgr::GetInstance().lua);
        LuaScriptMgr::DoString(kHelpers);
    }

    static std::string Ask(std::string_view expression) {
        return LuaScriptMgr::DoString(fmt::format("return tostring({})", expression)).value().at(0).ToString();
    }

    LogCapture log;
};

TEST_F(ModelScripts, AScriptMakesMovesPicksAndDestroysAModel) {
    AddTestCamera()->GetGameObject().SetTag(Camera::kMainTag);
    LuaScriptMgr::DoString(R"(
        hero = registry:CreateModelData(42, 0, function()
            hero:SetPosition(0, 0, 3)
            hero:SmoothDir(90)
            hero:SmoothDir(Vector(0, 0, -1))
            hero:ImmediateDir(Vector(-1, 0, 0))
            hero:ChangeMaterialColor("_Color", {r = 0.5, g = 1, b = 1, a = 1})
            key = hero:RegisterAnimCallback("run", function() ran = true end, 1, 0)
            hero:SetAnimation("run", 2, 0, 0)
        end, Describe("hero_anim", body, head, legs)))");
    FinishLoads();
    EXPECT_THAT(ScreenCentre(), IsColor({0.5f, 0, 0}));
    EXPECT_EQ(Ask("hero:GetPosition().z .. key .. tostring(ran) .. hero:GetCopyMaterials().Length"), "-3run#1true2");
    EXPECT_EQ(Ask("registry:GetHitEntitysByScreenPos(Vector(32, 36, 0), {1, 2})[0]"), "42");
    EXPECT_EQ(Ask("registry:GetHitEntitysByScreenPos(Vector(32, 36, 0), {hero:GetInstanceObj().layer}).Length"), "0");
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    LuaScriptMgr::DoString(R"(
        hero:Destroy()
        heir = registry:CreateModelData(43, 0, nil, Describe(nil, hat))
        pcall(function() hero:Destroy() end)
        ModelData.New():Destroy()
        ModelDataManager.New():CreateModelData(44, 0, nil, Describe(nil, hat)):Destroy())");
    EXPECT_EQ(Ask("heir:GetSceneKey()"), "43");
    EXPECT_EQ(registry.GetModelDataCount(), 1);
}

}  // namespace
}  // namespace ferro
