/*
 * Drives a text field through injected taps, keys and text, then checks its value, its label, the
 * device keyboard and the object that slides with it. The fixture puts an input on a one-line
 * label 100 units wide, and the helpers run frames after each event so that the field has reacted
 * before a check. Chinese letters of size 20 are 20 units wide, so caret places run from the left
 * edge at -50 in steps of 20.
 */
#include "assets/ResCommon.h"
#include "shell/device/BAndroidKeyboard.h"
#include "support/BundlePackage.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiInput.h"
#include "support/UiScene.h"
#include "ui/toolkit/UIInput.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

class UIInputTest : public testing::Test {
protected:
    // Label and input share one object, and the label is handed over before the first frame runs.
    // The text "Name" given here becomes the hint that shows while the value is empty.
    Handle<UIInput> AddInput(float y) {
        const Handle<UILabel> field = UILabel::Create(window, "Name", 20);
        field->SetOverflowMethod(UILabel::Overflow::ClampContent);
        field->SetMaxLineCount(1);
        field->SetAlignment(UILabel::Alignment::Left);
        field->SetDimensions(100, 20);
        field->GetTransform().SetLocalPosition({0, y, 0});
        WexoTools::AddWidgetCollider(field->GetGameObject());
        const Handle<UIInput> made = field->GetGameObject().AddComponent<UIInput>();
        made->label = field;
        RunFrames(1);
        return made;
    }

    // The whole string goes in as a single event, so it counts as one change however many letters
    // it holds.
    static void Type(std::string text) {
        Input::Inject(TextEvent{std::move(text)});
        RunFrames(1);
    }

    static void Hit(KeyCode key) {
        Input::Inject(KeyEvent{key, true});
        Input::Inject(KeyEvent{key, false});
        RunFrames(2);
    }

    BundlePackage package;
    LogCapture log;
    UiScene ui{200, 400};
    // Members are built in this order: AddInput needs the window, and the label is read from the
    // finished input.
    Handle<GameObject> window = WexoTools::AddChild(ui.rootObject);
    Handle<UIInput> input = AddInput(0);
    Handle<UILabel> label = input->label;
};

TEST_F(UIInputTest, TakesTypedTextUntilItIsConfirmedOrCancelled) {
    int changes = 0, submits = 0;
    input->onChange.SubscribeForever([&] { ++changes; });
    input->onSubmit.SubscribeForever([&] { ++submits; });
    TapAt({0, 0});
    EXPECT_EQ(label->GetText(), "");
    Type("[b]你");
    Type("好");
    Hit(KeyCode::Return);
    // The code [b] stays in the shown text, since an input displays what was typed instead of
    // obeying it.
    EXPECT_EQ(label->GetProcessedText(), "[b]你好");
    EXPECT_FALSE(UIInput::selection);
    EXPECT_EQ(changes, 2);

    TapAt({-49, 0});
    Type("x");
    Hit(KeyCode::Escape);
    // Escape brings back the value from before the tap and submits nothing, so the count stays at
    // the one from Return.
    EXPECT_EQ(input->GetValue(), "[b]你好");
    EXPECT_EQ(submits, 1);

    input->SetValue("");
    EXPECT_EQ(label->GetText(), "Name");
}

TEST_F(UIInputTest, EditsAtTheCaretAndReplacesTheSelection) {
    input->selectionColor = kBlue;
    input->caretColor = kRed;
    input->SetValue("一二三四");
    // Letters meet at -30, -10 and 10. The nearest place to -28 is -30, so the caret stands after
    // the first letter.
    TapAt({-28, 0});
    EXPECT_THAT(ui.PixelAt(-30, 0), IsColor(kRed));
    Type("a");
    EXPECT_EQ(input->GetValue(), "一a二三四");
    // Backspace takes the "a" before the caret, the arrow steps over 二, and Delete takes 三 behind
    // it.
    Hit(KeyCode::Backspace);
    Hit(KeyCode::RightArrow);
    Hit(KeyCode::Delete);
    EXPECT_EQ(input->GetValue(), "一二四");

    // The nearest caret places are -50 and -10, so the drag selects 一二, and the next typing
    // replaces both.
    PressAt({-48, 0});
    DragTo({-12, 0});
    ReleaseAt({-12, 0});
    EXPECT_THAT(ui.PixelAt(-20, 8), IsColor(kBlue));
    Type("零");
    EXPECT_EQ(input->GetValue(), "零四");
}

TEST_F(UIInputTest, ScrollsToKeepTheCaretInSight) {
    input->SetSelected(true);
    RunFrames(1);
    Type("一二三四五六七");
    // Five letters of 20 fill the 100 units. With the caret at the end the last five show, and
    // Home brings back the first five.
    EXPECT_EQ(label->GetProcessedText(), "三四五六七");
    Hit(KeyCode::Home);
    EXPECT_EQ(label->GetProcessedText(), "一二三四五");
}

TEST_F(UIInputTest, ValidatesLimitsAndHidesTheValue) {
    input->validation = UIInput::Validation::Float;
    input->inputType = UIInput::InputType::Password;
    input->characterLimit = 5;
    TapAt({0, 0});
    Type("-1a.-2.345");
    // Refused are "a", the second minus, which is not at the start, and the second point. What
    // remains is "-1.2345", cut to five characters.
    EXPECT_EQ(input->GetValue(), "-1.23");
    EXPECT_EQ(BAndroidKeyboard::instance().text(), "-1.23");
    EXPECT_EQ(label->GetText(), "*****");
}

TEST_F(UIInputTest, IgnoresAKeyboardThatIsEmptyForAMoment) {
    TapAt({0, 0});
    Type("ab");
    BAndroidKeyboard::instance().SetText("");
    // An empty keyboard text is believed only in the third frame; for two frames the old value
    // stands.
    RunFrames(2);
    EXPECT_EQ(input->GetValue(), "ab");
    RunFrames(1);
    EXPECT_EQ(input->GetValue(), "");
}

TEST_F(UIInputTest, SlidesItsObjectAboveTheKeyboardAndBack) {
    UIInput::akeyboardtype = 1;
    const Handle<UIInput> second = AddInput(-100);
    input->BindInputMoveObj(window);
    second->BindInputMoveObj(window);
    const auto settledHeight = [&] {
        RunFrames(20);
        return window->GetTransform().GetLocalPosition().y;
    };

    input->SetSelected(true);
    // The field's lower edge at -10 must come to rest 20 above the keyboard, whose top counts as
    // 0, mid-screen, until a height is reported: a lift of 30.
    EXPECT_NEAR(settledHeight(), 10 + 20, 0.1);
    second->SetSelected(true);
    EXPECT_NEAR(settledHeight(), 110 + 20, 0.1);
    UIInput::OnKeyboardChangeHeight("100");
    // A height of 100 puts the keyboard's top at -200 + 100 = -100. The lower edge at -110 must
    // reach -80, again a lift of 30.
    EXPECT_NEAR(settledHeight(), 10 + 20, 0.1);
    UIInput::OnKeyboardHide();
    EXPECT_EQ(settledHeight(), 0);
    EXPECT_FALSE(second->IsSelected());
    EXPECT_FALSE(BAndroidKeyboard::instance().active());
    // A report that comes late, when no input is selected, moves nothing.
    UIInput::OnKeyboardChangeHeight("100");
    EXPECT_EQ(settledHeight(), 0);
}

TEST_F(UIInputTest, UsesTheKeyboardOfAHostThatHasOne) {
    std::function<void(std::string)> answer;
    ResCommon::instance().isWx = true;
    ResCommon::instance().showKeyboard = [&](std::string_view, auto onEntered) { answer = onEntered; };
    TapAt({0, 0});
    EXPECT_FALSE(BAndroidKeyboard::instance().active());
    // The host answers later through the stored callback, and the value is there at once, without
    // a frame in between.
    answer("hello");
    EXPECT_EQ(input->GetValue(), "hello");
}

TEST_F(UIInputTest, MayBeDestroyedByItsOwnChange) {
    // The window owns the input's object, so the input goes away in the middle of its own
    // notification and must touch nothing of itself afterwards, yet still close the keyboard.
    input->onChange.SubscribeForever([&] { DestroyImmediate(window); });
    TapAt({0, 0});
    Type("a");
    RunFrames(1);
    EXPECT_FALSE(BAndroidKeyboard::instance().active());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
