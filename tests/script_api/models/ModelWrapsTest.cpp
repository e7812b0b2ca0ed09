#include "fx/effects/FxManager.h"
#include "models/spawn/ObjectSpawn.h"
#include "models/spawn/TemplateFactoryManager.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/particles/LineRenderer.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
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

/// Does anything to any model, also from inside every kind of callback.
constexpr const char* kMonkey = R"(
    local seed, models, actions = 20240613, {}, nil
    made, called, busy = 0, 0, true
    local function Draw(count)
        seed = seed * 16807 % 2147483647
        return seed % count + 1
    end
    local function Any(list) return list[Draw(#list)] end
    local function Flip() return Draw(2) == 1 end

    local depth = 0
    function Act()
        if not busy or depth > 3 then return end
        depth = depth + 1
        local index = Draw(24)
        if models[index] then Any(actions)(models[index], index) else Make(index) end
        depth = depth - 1
    end
    local function Once()
        local spent = false
        return function()
            assert(not spent, "called twice")
            spent, called = true, called + 1
            Act()
            Act()
        end
    end

    local chest = VisualPropertyInfo.New()
    chest:setPrefabName("model/prefab/chest.ferro3d")
    local looks = {
        function() return chest end,
        function() return Describe(nil, hat) end,
        function() return Describe("hero_anim", body) end,
        function() return Describe("hero_anim", body, head, legs) end,
        function() return Describe("hero_split", body, hat) end,
        function() return Describe("hero_split", body, {"head", "torn", "red_mat"}) end,
    }
    function Make(index)
        local vpi = Any(looks)()
        vpi:setRapidCreate(Flip())
        made = made + 1
        local model = registry:CreateModelData(made, 0, Once(), vpi, Draw(6) == 1, Once())
        if models[index] then model:Destroy() else models[index] = model end
    end
    local function Drop(model, index)
        models[index] = nil
        model:Destroy(Draw(4) > 1)
    end
    function DropAll()
        busy = false
        for index, model in pairs(models) do Drop(model, index) end
    end

    local clips, bones, white = {"stat", "run", "attack"}, {"Bip_Head", "wing"}, {r = 1, g = 1, b = 1, a = 1}
    actions = {
        Drop, Drop,
        function(model, index) Drop(model, index) Make(index) end,
        function(model) model:UseBackNormalRes(Once()) end,
        function(model) model:ChangeElement(Describe(nil, Any({hat, head, {"legs", "torn", "red_mat"}})), Once()) end,
        function(model) model:BindMount(models[Draw(24)], Vector(0, 1, 0), Any(bones)) end,
        function(model)
            local mode = FxStickMode.New()
            mode:Set(1, Any(bones), Vector(1, 0, 0))
            model:BindModel(mode, models[Draw(24)])
        end,
        function(model) if Flip() then model:UnBindMount() else model:UnBindModel() end end,
        function(model) model:SetPosition(Draw(50), Draw(50), 0) model:SmoothDir(Draw(360)) end,
        function(model)
            local clip = Any(clips)
            model:SetAnimation(clip, Draw(2), 0, 0)
            model:RegisterAnimCallback(clip, Flip() and Once() or nil, 1, 0, Flip())
            model:RegisterAnimCallback(clip, Act, 2, 0.05)
        end,
        function(model)
            local info = AttachFxBuildInfo.New()
            info.PSName, info.FxType, info.SucCallBack = "spark", Draw(3) - 1, Once()
            info.StickMode:Set(Draw(14) - 1, Any(bones), Vector(0, 0, 0))
            model:AttachFx(info)
        end,
        function(model) model:SetHideObject(Flip()) model:OpenCircleShadow(Flip()) end,
        function(model) model:SetBlinkEffect(0.1, 2) model:SetBlinkEffectRimLight(0.1, 1, white, white) end,
        function(model) model:SetDynamicDissloveEffect(0.3, 0, 1, Vector(0, 0, 0), "burn.ferro3d", Once()) end,
        function(model) model:OpenMotionGhost(Flip(), white, 0.01, 2, 0.1) end,
    }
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

TEST_F(ModelScripts, AScriptPlacesTurnsAndMeasuresAModel) {
    LuaScriptMgr::DoString("hero = registry:CreateModelData(1, 0, nil, Describe('hero_anim', body, head, legs))");
    FinishLoads();
    LuaScriptMgr::DoString(R"(
        hero:SetScale(2)
        hero:SetScale(0)
        hero:SetRotate(Vector(1, 0, 0), 90, 0)
        hero:SetRotateZ(30)
        hero:SetLocalRotate(Vector(0, 90, 0))
        hero:SetLayer(5)
        hero:SetSkinMeshRenderBounds(Vector(0, 1, 0), Vector(4, 10, 4))
        hero:SetSkinMeshRenderAlwaysUpdate(false)
        hero:SetSkinMeshRenderQuality(4)
        hero:SetBoundsSize(Vector(1, 2, 3))
        hero:SetBoundsCenter(Vector(0, 1, 0)))");
    const auto forward = [] { return Ask("math.floor(hero:GetForwardDir().x + 0.5)"); };
    EXPECT_EQ(forward(), "1");
    EXPECT_EQ(Ask("hero:GetTransform().localScale.y .. ' ' .. hero:GetInstanceObj().layer"), "2 5");
    EXPECT_EQ(Ask("hero:GetModelHeight()"), "10");
    EXPECT_TRUE(log.Has("SetScale:Scale can't be negative"));
    Instance& instance = registry.GetModelData(1)->GetInstance();
    EXPECT_EQ(instance.Boxcollider()->GetSize(), Vector3(1, 2, 3));
    EXPECT_EQ(instance.Boxcollider()->GetCenter(), Vector3(0, 1, 0));
    EXPECT_EQ(instance.Renderer()->GetBonesPerVertex(), 4);
    EXPECT_EQ(instance.ObjAnimation()->GetCullingMode(), AnimatorCulling::CullTransformUpdates);

    LuaScriptMgr::DoString("hero:SetHideObject(true) hero:SetRotateByEuler(Vector(0, 180, 0))");
    EXPECT_EQ(forward(), "0");
    EXPECT_FALSE(registry.GetModelData(1)->GetSingleRender()->IsEnabled());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(ModelScripts, ThousandsOfRandomCallsLeaveNothingBehind) {
    AddFile(AddMesh("torn", {"Bip_Legs"}, 0), "no bundle");
    AddBundle("burn.ferro3d", {{"burn.material.json", R"({"shader": "B/ModelEffect/Dissolve"})"}});
    AddBundle("effect/spark_prefab.ferro3d",
              {{"spark.template.json", R"({"components": [{"type": "ParticleSystem"}]})"}});
    EngineLog::SetConsoleEnabled(false);
    LuaScriptMgr::DoString(kMonkey);
    TemplateFactoryManager& factories = TemplateFactoryManager::GetInstance();
    for (int frame = 1; frame <= 2000; ++frame) {
        LuaScriptMgr::DoString("for i = 1, 5 do Act() end");
        CommonConst::ModelUseEmptyDummyGameObject = frame < 1000;
        if (frame % 97 == 0) factories.ImmediateReleaseAllUnUsedFactory();
        FxManager::GetInstance().OnUpdate();
        factories.PoolUpdate();
        RunFrames(1);
    }
    LuaScriptMgr::DoString("DropAll()");
    FinishLoads();
    RunFrameOf(CommonConst::TemplateFactoryCacheTime);
    RunFrames(1);

    EXPECT_EQ(Ask("made > 2000 and called > 2000 or made .. ' ' .. called"), "true");
    EXPECT_EQ(registry.GetModelDataCount(), 0);
    EXPECT_EQ(ObjectSpawn::GetLivingCount(), 0);
    for (const char* root : {"ModelInstanceRoot", "TempGameObjectRoot"}) {
        EXPECT_EQ(GameObject::Find(root)->GetTransform().GetChildCount(), 0) << root;
    }
    for (const auto& factory : factories.GetAllTemplateFactory()) {
        EXPECT_TRUE(factory->IsEmpty() || factory->GetTemplateKey() == ObjectSpawn::CircleShadowResPath)
            << factory->GetTemplateKey();
    }
    EXPECT_FALSE(log.Has(MissingObject().what()));
    EXPECT_THAT(log.Errors(), testing::Each(testing::ContainsRegex("torn|Batch Invalid")));
}

TEST_F(ModelScripts, AnAttachedBoltTakesEitherFormAndItsCallbackMayDestroyTheModel) {
    AddBundle("effect/bolt_prefab.ferro3d", {{"bolt.template.json", "{}"}});
    LuaScriptMgr::DoString("hero = registry:CreateModelData(1, 0, nil, Describe('hero_anim', body))");
    FinishLoads();
    LuaScriptMgr::DoString(R"(
        hero:SetPosition(0, 0, 0)
        info = AttachFxBuildInfo.New()
        info.PSName, info.FxType = "bolt", 1
        bolt, red = hero:AttachFx(info), {r = 1, g = 0, b = 0, a = 1})");
    FinishLoads();

    const std::tuple<const char*, float, float> forms[] = {
        {"Vector(2, 0, 0), red, 1, 3, 5, 0", 2, 3},
        {"hero:GetTransform(), Vector(4, 0, 0), red, 2, 5, 0", 4, 2},
        {"Vector(6, 0, 0)", 6, 2},
    };
    for (const auto& [arguments, endX, endWidth] : forms) {
        LuaScriptMgr::DoString(fmt::format("bolt:SetLightningEffect({})", arguments));
        RunFrames(2);
        const Handle<LineRenderer> line = GameObject::Find("SceneFxInstaceRoot/bolt")->GetComponent<LineRenderer>();
        EXPECT_EQ(line->GetPosition(line->GetPositionCount() - 1).x, endX);
        EXPECT_EQ(line->GetEndWidth(), endWidth);
    }

    LuaScriptMgr::DoString("info.SucCallBack = function() hero:Destroy() end hero:AttachFx(info)");
    RunFrames(2);
    EXPECT_EQ(FxManager::GetInstance().GetTotalEffectCount(), 0);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
