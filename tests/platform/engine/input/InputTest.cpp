/*
 * Feeds events to Input, either injected or pushed through SDL's queue, and checks what a game
 * sees frame by frame. Injected events wait until RunFrames, and events that one frame cannot show
 * together are spread over the following ones. Input is static, so a touch or event left over at
 * the end of a test could reach the next.
 */
#include <SDL2/SDL.h>
#include <gmock/gmock.h>

#include "platform/engine/base/Application.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/SoftKeyboard.h"
#include "platform/engine/render/Screen.h"
#include "support/Frames.h"

namespace ferro {
namespace {

/// The next frame's touches as "id phase x,y".
std::string NextTouches() {
    // Indexed by the value of TouchPhase, so the order has to follow that enum.
    constexpr const char* kPhases[] = {"began", "moved", "still", "ended", "canceled"};
    RunFrames(1);
    std::string text;
    for (const Touch& touch : Input::GetTouches()) {
        text += fmt::format("{}{} {} {},{}", text.empty() ? "" : "; ", touch.fingerId,
                            kPhases[static_cast<int>(touch.phase)], touch.position.x, touch.position.y);
    }
    return text;
}

void Strike(KeyCode key) {
    Input::Inject(KeyEvent{key, true});
    Input::Inject(KeyEvent{key, false});
}

TEST(Input, ADoubleClickWithinOneFrameIsSeenAsTwoTouches) {
    // Four events arrive at once but take four frames to come out, since a press and its release
    // in one frame would hide the click. The left button acts as touch 0.
    for (const float x : {10.f, 20.f}) {
        Input::Inject(MouseButtonEvent{MouseButton::Left, true, {x, 5}});
        Input::Inject(MouseButtonEvent{MouseButton::Left, false, {x, 6}});
    }
    EXPECT_EQ(NextTouches(), "0 began 10,5");
    EXPECT_TRUE(Input::WasButtonPressed(MouseButton::Left));
    EXPECT_EQ(NextTouches(), "0 ended 10,6");
    EXPECT_TRUE(Input::WasButtonReleased(MouseButton::Left));
    EXPECT_EQ(NextTouches(), "0 began 20,5");
    EXPECT_EQ(NextTouches(), "0 ended 20,6");

    // Moving without a button pressed changes the position but makes no touch.
    Input::Inject(MouseMoveEvent{{70, 80}});
    EXPECT_EQ(NextTouches(), "");
    EXPECT_EQ(Input::GetMousePosition(), Vector3(70, 80, 0));
}

TEST(Input, FingersTakeTheLowestFreeNumberAndAreCancelledWhenInputIsLost) {
    // The system's numbers 900 and 17 become 0 and 1 in order of arrival.
    Input::Inject(FingerEvent{900, TouchPhase::Began, {1, 1}});
    Input::Inject(FingerEvent{17, TouchPhase::Began, {2, 2}});
    EXPECT_EQ(NextTouches(), "0 began 1,1; 1 began 2,2");

    Input::Inject(FingerEvent{17, TouchPhase::Moved, {3, 2}});
    Input::Inject(FingerEvent{17, TouchPhase::Moved, {5, 3}});
    Input::Inject(FingerEvent{900, TouchPhase::Ended, {1, 1}});
    EXPECT_EQ(NextTouches(), "0 ended 1,1; 1 moved 5,3");
    // Both moves fall into one frame and merge: from 2,2 by way of 3,2 to 5,3 is 3,1.
    EXPECT_EQ(Input::GetTouches()[1].deltaPosition, Vector2(3, 1));

    // Finger 4 gets number 0, which finger 900 gave up, but is listed after the older touch. Its
    // beginning is still shown before the loss of input cancels both a frame later.
    Input::Inject(FingerEvent{4, TouchPhase::Began, {9, 9}});
    Input::Inject(InputLostEvent{});
    EXPECT_EQ(NextTouches(), "1 still 5,3; 0 began 9,9");
    EXPECT_EQ(NextTouches(), "1 canceled 5,3; 0 canceled 9,9");
    EXPECT_EQ(NextTouches(), "");
}

TEST(Input, AnOpenKeyboardTakesTheTextAndItsKeys) {
    auto keyboard = SoftKeyboard::Open("a", false);
    Input::Inject(TextEvent{"b\n你好"});
    Strike(KeyCode::Backspace);
    Strike(KeyCode::Return);
    Input::Inject(TextEvent{"late"});
    RunFrames(1);
    // The line break is dropped, and Backspace removes the whole last character rather than one of
    // its bytes. Return closes the keyboard, so "late" goes to the game.
    EXPECT_EQ(keyboard->GetText(), "ab你");
    EXPECT_TRUE(keyboard->IsDone() && !keyboard->WasCanceled() && !SoftKeyboard::IsVisible());
    EXPECT_EQ(Input::GetTypedText(), "late");

    keyboard = SoftKeyboard::Open("old", false);
    Input::Inject(TextEvent{"er"});
    // The first Escape cancels the keyboard and restores "old"; the second belongs to the game.
    // Hence one release is counted over five frames.
    Strike(KeyCode::Escape);
    Strike(KeyCode::Escape);
    int releases = 0;
    for (int frame = 0; frame < 5; ++frame) {
        RunFrames(1);
        releases += Input::WasKeyReleased(KeyCode::Escape);
    }
    EXPECT_TRUE(keyboard->WasCanceled());
    EXPECT_EQ(keyboard->GetText(), "old");
    EXPECT_EQ(releases, 1);
}

TEST(Input, TheWindowSystemsEventsReachInputAndTheApplication) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    const auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
    push(
        {.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .state = SDL_PRESSED, .x = 360, .y = 180}});
    push({.tfinger = {.type = SDL_FINGERDOWN, .touchId = 1, .fingerId = 7, .x = 0.5f, .y = 0.75f}});
    push({.key = {.type = SDL_KEYDOWN, .state = SDL_PRESSED, .keysym = {.sym = SDLK_AC_BACK}}});
    // SDL counts y from the top, Input from the bottom: 720 - 180 = 540 for the mouse. The
    // finger's fractions give 0.5 * 1440 = 720 and (1 - 0.75) * 720 = 180.
    EXPECT_EQ(NextTouches(), "0 began 360,540; 1 began 720,180");
    EXPECT_TRUE(Input::WasKeyPressed(KeyCode::Escape));

    // Losing focus cancels the touches; being minimized is what pauses the application.
    push({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_FOCUS_LOST}});
    push({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_MINIMIZED}});
    EXPECT_EQ(NextTouches(), "0 canceled 360,540; 1 canceled 720,180");
    EXPECT_TRUE(Application::IsPaused() && !Application::IsFocused());

    push({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_RESTORED}});
    push({.window = {.type = SDL_WINDOWEVENT, .event = SDL_WINDOWEVENT_RESIZED, .data1 = 800, .data2 = 600}});
    push({.type = SDL_QUIT});
    RunFrames(1);
    EXPECT_EQ(Screen::GetWidth(), 800);
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_EQ(Application::GetExitCode(), 0);
    // Takes back the request to quit, so that no exit code remains set.
    Application::CancelQuit();
    EXPECT_EQ(Application::GetExitCode(), std::nullopt);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace ferro
