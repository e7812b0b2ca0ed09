/*
 * Exercises buttons, scene input, follow targets, tweens and HUD texts through the script
 * interface, with simulated touches and frames. Callbacks made by `note` append to one script
 * table, and Take returns its text and empties it, so an expected string gives both which
 * callbacks ran and in what order. Touch positions count from the middle of the 400 by 400 screen,
 * while scripts are given screen positions: {100, 0} reaches them as 300,200.
 */
#include <gmock/gmock.h>

#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/physics/Collider.h"
#include "script_api/LuaBinder.h"
#include "support/LogCapture.h"
#include "support/UiInput.h"
#include "support/UiScene.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/tween/TweenBlink.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIFollowTarget.h"

namespace ferro {
namespace {

/// On the game's own script state. `note(...)` makes a callback that adds to what Take answers.
class ControlScriptTest : public testing::Test, public UiScene {
protected:
    // UiScene is a base and so is built before this body runs, which lets the script find "UI
    // Root". A note shows a table argument as "x,y" and leaves out userdata; a nil ends the list,
    // as ipairs stops there.
    ControlScriptTest() : UiScene(400, 400) {
        LuaBinder::Bind(LuaScriptMgr::GetInstance().lua);
        Run(R"(
            root = FerroEngine.GameObject.Find("UI Root")
            notes = {}
            function note(name)
                return function(...)
                    local text = name
                    for _, value in ipairs({...}) do
                        if type(value) == "table" then value = value.x .. "," .. value.y end
                        if type(value) ~= "userdata" then text = text .. ":" .. tostring(value) end
                    end
                    table.insert(notes, text)
                end
            end
            function add(class) return WexoTools.AddChild(root):AddComponent(class.GetClassType()) end
        )");
    }
    // A test that provokes an error on purpose has to clear the log before it ends.
    ~ControlScriptTest() override { EXPECT_THAT(log.Errors(), testing::IsEmpty()); }

    // Gives the first result alone, so chunks join several values into one text. A failed chunk
    // gives an empty string; its error shows up in the log check of the destructor.
    static std::string Run(std::string_view source) {
        const auto results = LuaScriptMgr::DoString(source);
        return results && !results->empty() ? results->front().ToString() : "";
    }
    static std::string Take() { return Run("local text = table.concat(notes, ' ') notes = {} return text"); }

    /// One frame of the client's clock as well.
    static void Pass(float seconds) {
        // The clock moves before the frame runs, so that code reading it in that frame sees the
        // new time.
        ClientRoot::GlobalNowTime += seconds;
        RunFrameOf(seconds);
    }

    LogCapture log;
};

// A button 100 wide and 60 high in the middle of the screen, with a click callback of its own and
// the global OverallOnClickCall. By default the click waits for the release animation, so tests
// run frames before they look for it.
class ButtonTest : public ControlScriptTest {
protected:
    ButtonTest() {
        Run(R"(
            button = UIButton.Create("ok", root, "", "", "OK", 100, 60, true)
            button:BindClickEvent(note("click"))
            OverallOnClickCall = note("overall")
        )");
        // Found again by name, so that tests can use the C++ object behind the script's `button`.
        button = GameObject::Find("ok")->GetComponent<UIButton>();
        RunFrames(1);
    }

    // Thirty frames are enough for the scale animation to end and a waiting click to arrive.
    static std::string Settle() {
        RunFrames(30);
        return Take();
    }
    float Scale() const { return button->GetTransform().GetLocalScale().x; }

    Handle<UIButton> button;
};

TEST_F(ButtonTest, ShrinksAndClicksWhenItHasSprungBack) {
    Run("button:BindPressEvent(note('press')) button:BindReleaseEvent(note('release'))"
        "UIButton.onPlayDefaultSound = note('sound')");
    PressAt({});
    EXPECT_EQ(Settle(), "sound press");
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    ReleaseAt({});
    // Five frames in, the button has sprung past its full size: the release has been noted, the
    // click has not.
    RunFrames(5);
    EXPECT_GT(Scale(), 1.05f);
    EXPECT_EQ(Take(), "release");
    EXPECT_EQ(Settle(), "click");
    EXPECT_FLOAT_EQ(Scale(), 1);

    // Without scaling nothing delays the click, which now comes in the same tap and even before
    // the release. The button's own sound callback replaces the default one.
    Run("button:DisableScale() button:BindPlaySoundEvent(note('own'))");
    TapAt({});
    EXPECT_EQ(Take(), "own press click release");
    Run("button.isEnabled = false");
    TapAt({});
    EXPECT_EQ(Settle(), "");
}

// The release happens while the button is inactive, so the press must be forgotten and the
// shrunken size undone.
TEST_F(ButtonTest, HiddenUnderAFingerItComesBackAtItsSizeWithoutAClick) {
    PressAt({});
    Settle();
    button->GetGameObject().SetActive(false);
    ReleaseAt({});
    button->GetGameObject().SetActive(true);
    EXPECT_EQ(Settle(), "");
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(ButtonTest, OnlyALongDragStepCancels) {
    // The limit applies to a single step, not to the whole way: two steps of 9 add up to 18 and
    // still click, while steps of 11 do not.
    for (const auto& [step, expected] : {std::pair(9.f, "click"), std::pair(11.f, "")}) {
        PressAt({});
        DragTo({step, 0});
        ReleaseAt({step * 2, 0});
        EXPECT_EQ(Settle(), expected);
    }
}

TEST_F(ButtonTest, OverlappingTapsClickOnceAndLeaveNothingBehind) {
    button->isReaponseClose = true;
    // Releases without waiting for the animation, so that a following press falls into the
    // spring-back of this tap.
    const auto slowTap = [] {
        PressAt({});
        RunFrames(10);
        ReleaseAt({});
    };
    slowTap();
    slowTap();
    // Two taps overlap: the overall callback runs for both, the button's own only once.
    EXPECT_EQ(Settle(), "overall click overall");

    button->isReaponseClose = false;
    slowTap();
    // The second press interrupts the first tap's animation and is then dragged away. The click
    // already earned by the first tap must still come, and just once.
    PressAt({});
    ReleaseAt({20, 0});
    EXPECT_EQ(Settle(), "click");
    slowTap();
    EXPECT_EQ(Settle(), "click") << "after an early click and a drag";

    // A tap made while ClickEvent is nil must not be kept and delivered once a callback is set.
    // Looking right after the press shows that nothing old comes out before the new release.
    for (const char* scale : {"EnableScale", "DisableScale"}) {
        Run(fmt::format("button:{}() button.ClickEvent = nil", scale));
        slowTap();
        Settle();
        Run("button.ClickEvent = note('click')");
        PressAt({});
        EXPECT_EQ(Take(), "") << "after a tap without a callback";
        ReleaseAt({});
        EXPECT_EQ(Settle(), "click");
    }
}

TEST_F(ButtonTest, AClickMayDestroyIt) {
    // DestroyImmediate removes the button in the middle of its own tap. The release callback,
    // which otherwise follows the click, must then not run.
    Run("button:DisableScale() button:BindReleaseEvent(note('release'))"
        "button:BindClickEvent(function(object) FerroEngine.Object.DestroyImmediate(object) end)");
    TapAt({});
    EXPECT_FALSE(button);
    EXPECT_EQ(Settle(), "");
}

TEST_F(ButtonTest, KeepsItsLabelInFront) {
    // The label stays one depth above its button: 7 gives 8 here, and 3 gives 4 for the bare
    // button below.
    EXPECT_EQ(Run("button.depth = 7 return button.label.depth .. ' ' .. button.sprite.width"), "8 100");
    EXPECT_EQ(button->GetLabel()->GetText(), "OK");
    // Comparing label with itself checks that two reads give scripts the same object.
    EXPECT_EQ(Run("local bare = UIButton.Create(root) bare.depth = 3 bare.normalSprite = 'up'"
                  "return tostring(bare.label == bare.label) .. bare.label.depth .. bare.normalSprite"),
              "true4up");
    EXPECT_EQ(Run("return tostring(Util.GetChildUIButton(root, 'ok') == button)"), "true");
}

TEST_F(ButtonTest, BlinksAndGetsItsColourBack) {
    const Handle<UISprite> sprite = button->GetSprite();
    TweenBlink::Begin(sprite->GetGameObject(), 1, Color::Black());
    // Halfway from white to black in a blink of one second, red is 0.5. The next frame passes the
    // end, at 1.1 seconds, and the first colour must be back.
    RunFrameOf(0.5);
    EXPECT_TRUE(sprite->GetBlink());
    EXPECT_EQ(sprite->GetColor().r, 0.5f);
    RunFrameOf(0.6);
    EXPECT_FALSE(sprite->GetBlink());
    EXPECT_EQ(sprite->GetColor(), Color::White());
}

TEST_F(ControlScriptTest, TheSceneGetsWhatNoWidgetTakes) {
    // The widget with a collider covers the middle, so touches there go to its listener and those
    // at {100, 0} fall through to the scene's input manager.
    Run(R"(
        local input = InputEventManager.GetInstance()
        for _, name in ipairs({"Click", "Press", "Release", "Drag", "DragStart", "DragEnd", "Scroll", "Slide"}) do
            input["on" .. name] = note(name)
        end
        local widget = add(UIWidget)
        WexoTools.AddWidgetCollider(widget.gameObject)
        listener = UIEventListener.Get(widget.gameObject)
        listener.on_press, listener.on_click = note("press"), note("click")
    )");
    TapAt({});
    EXPECT_EQ(Take(), "press:true press:false click");
    // With the listener cleared, the callback is given the press and the release, both at the
    // middle of the screen.
    Run("listener:Clear() UICamera.TouchCallback = note('touch')");
    TapAt({});
    EXPECT_EQ(Take(), "touch:200,200 touch:200,200");

    Run("UICamera.TouchCallback = nil");
    TapAt({100, 0});
    EXPECT_EQ(Take(), "Press:300,200 Release:300,200 Click:300,200");
    // Moving from 300 to 200 gives a drag of -100,0. DragStart comes before Drag, and no Click
    // follows.
    PressAt({100, 0});
    ReleaseAt({0, 0});
    EXPECT_EQ(Take(), "Press:300,200 DragStart:200,200 Drag:200,200:-100,0 DragEnd:200,200 Release:200,200");
}

TEST_F(ControlScriptTest, PicksTheTerrainAndFollowsSceneObjects) {
    const Handle<GameObject> eye = GameObject::Create(), ground = GameObject::Create("ground");
    eye->SetTag(Camera::kMainTag);
    // A view of 90 degrees on a square screen sees as far sideways as ahead, so at depth 10 the
    // half width of 200 pixels spans 10 units.
    eye->AddComponent<Camera>()->fieldOfView = 90;
    CommonConst::TerrainLayer = 20;
    ground->SetLayer(CommonConst::TerrainLayer);
    ground->GetTransform().SetPosition({5, 0, 10});
    ground->AddComponent<BoxCollider>();
    // Picks first and asks IsCanReach after, in one expression evaluated from left to right, so
    // the answer belongs to this pick. The doubled braces are fmt's escape for a Lua table.
    const auto pick = [](int x) {
        return Run(
            fmt::format("local input = InputEventManager.GetInstance()"
                        "return input:GetHitTerrianPos({{x = {}, y = 200, z = 0}}).z .. tostring(input:IsCanReach())",
                        x));
    };
    // x = 300 is half way to the right edge, so the ray is at 4.75 when it meets the box's front
    // at z = 9.5. The mirrored ray at x = 100 misses.
    EXPECT_EQ(pick(300), "9.5true");
    EXPECT_EQ(pick(100), "0false");

    UIHelper::uiCamera = camera;
    const Handle<Transform> marker = WexoTools::AddChild(rootObject)->GetTransform();
    UIFollowTarget::Create(marker, ground->GetTransform());
    marker->GetComponent<UIFollowTarget>()->delayTime = 1;
    Pass(0.1f);
    // 5 units aside at depth 10 is half of the 200 pixels.
    EXPECT_NEAR(marker->GetLocalPosition().x, 100, 0.5f);
    EXPECT_EQ(marker->GetPosition().z, 0);
    // Now behind the camera, where the marker must not show: it is moved far away along z.
    ground->GetTransform().SetPosition({5, 0, -10});
    Pass(0.1f);
    EXPECT_LT(marker->GetPosition().z, -99000);

    DestroyImmediate(ground);
    // The marker outlives its target by delayTime, here 1: it is still there after 0.1 + 0.9
    // seconds and gone after another 0.2.
    for (const float seconds : {0.1f, 0.9f}) Pass(seconds);
    EXPECT_TRUE(marker);
    Pass(0.2f);
    EXPECT_FALSE(marker);
}

TEST_F(ControlScriptTest, ControlsAndTweensCallTheScripts) {
    // Setting 0.5 twice is one change, and 1.5 is limited to 1, so the bar notes two values. It
    // does so although its object is inactive.
    Run(R"(
        bar, toggle, grid, list = add(UISlider), add(UIToggle), add(UIGrid), add(UIPopupList)
        bar:OnValueChange(note("bar"))
        toggle.onValueChange = note("toggle")
        list.onChangeCallBack = function() note("list")(list.value) end
        grid:BindOnRepositionEvent(note("grid"))
        toggle.value = true
        bar.gameObject:SetActive(false)
        bar.value = 0.5 bar.value = 0.5 bar.value = 1.5
        list:AddItem("a") list:AddItem("b", 2) list.value = "b"
        tween = TweenPosition.Begin(toggle.gameObject, 1, {x = 8, y = 0, z = 0}, false)
        tween.method, tween.onFinishedCallBack = 4, note("tween")
    )");
    Pass(0.5f);
    // Half the time brings a quarter of the way, 8 * 0.5 * 0.5 = 2, so this method starts slowly.
    EXPECT_EQ(Run("toggle.value = false return toggle.transform.localPosition.x"), "2");
    Pass(0.6f);
    EXPECT_EQ(Take(), "bar:0.5 bar:1 list:b grid toggle:false tween");
}

TEST_F(ControlScriptTest, ATweenPlaysForwardsUnlessToldOtherwise) {
    // Play without an argument must mean forwards even right after Play(false): half of the second
    // gives half of 8.
    Run(R"(
        tween = TweenPosition.Begin(WexoTools.AddChild(root), 1, {x = 8, y = 0, z = 0})
        tween:Play(false)
        tween:Play()
    )");
    Pass(0.5f);
    EXPECT_EQ(Run("return tween.transform.localPosition.x"), "4");
}

TEST_F(ControlScriptTest, AHudTextPlaysItsCurvesAndCallsBackOnce) {
    // The tangents in `line` equal its slope, which makes the curve straight. `doomed` is disabled
    // from inside another text's callback and one more is stopped at once; neither may call back.
    Run(R"(
        function line(from, to)
            local curve = FerroEngine.AnimationCurve.New()
            curve:AddKey(FerroEngine.Keyframe.New(0, from, to - from, to - from))
            curve:AddKey(FerroEngine.Keyframe.New(1, to, to - from, to - from))
            return curve
        end
        function pose() return string.format("%g %g %g", w.transform.localPosition.y, w.transform.localScale.x, w.alpha) end
        w = add(UIWidget)
        w.transform.localPosition = {x = 0, y = 10, z = 0}
        local doomed = HUDText.begin(add(UIWidget).gameObject, 9, nil, nil, nil, note("doomed"))
        text = HUDText.begin(w.gameObject, 0.5, nil, line(0, 40), line(2, 1), line(1, -1), function()
            note("end")()
            doomed.enabled = false
        end)
        HUDText.begin(add(UIWidget).gameObject, 0.5, nil, nil, nil, note("other"))
        HUDText.begin(add(UIWidget).gameObject, 0.5, nil, nil, nil, note("stopped")):stop()
    )");
    // The curves apply at time 0 already, before any frame has run.
    EXPECT_EQ(Run("return pose()"), "10 2 1");
    Pass(0.25f);
    // At 0.25 the offset curve gives 10, added to the starting height of 10; the scale is 2 - 0.25
    // and alpha 1 - 2 * 0.25.
    EXPECT_EQ(Run("return pose()"), "20 1.75 0.5");
    Pass(0.5f);
    // At 0.75 alpha would be -0.5 and is held at 0. The 0.5 passed to `begin` is over, yet no
    // callback has come.
    EXPECT_EQ(Run("return pose()") + Take(), "40 1.25 0");
    Pass(0.25f);
    EXPECT_EQ(Take(), "end other");
    Pass(0.25f);
    EXPECT_EQ(Run("return pose()") + Take(), "40 1.25 0");
    // Starts from the original height of 10, not from the 40 where the text ended.
    EXPECT_EQ(Run("text:Restart() return pose()"), "10 2 1");

    Run("HUDText.begin(w.gameObject, 1)");
    EXPECT_TRUE(log.Has("invalid arguments to method: HUDText.begin"));
    // This error was expected, and the destructor accepts none.
    log.Clear();
}

}  // namespace
}  // namespace ferro
