/*
 * Reports errors through StatHelper and follows the window that shows them, by its text and by
 * pixels of its button and scroll thumb. Reports wait in line: the first is shown, a tap on the
 * button brings the next, and a tap on the last closes the window until another report comes. The
 * window needs time to appear, which AwaitPopUp gives it in 6 frames of 0.25, or 1.5 seconds.
 */
#include <gmock/gmock.h>

#include "core/ClientInfo.h"
#include "shell/diagnostics/StatHelper.h"
#include "support/Pixels.h"
#include "support/UiInput.h"
#include "support/UiWindows.h"
#include "ui/screens/ErrorWindow.h"
#include "ui/toolkit/UILabel.h"

namespace ferro {
namespace {

using testing::HasSubstr;

class ErrorWindowTest : public testing::Test {
protected:
    ErrorWindowTest() {
        StatHelper::SetNeedShowErrorWindow(true);
        ErrorWindow::CreateInstance();
    }

    static void Report(const std::string& text) { StatHelper::AlertWindow("lua", text, false); }
    static void AwaitPopUp() {
        for (int frame = 0; frame < 6; ++frame) RunFrameOf(0.25);
    }
    static Handle<UILabel> Text() { return GameObject::Find("Scroll")->GetComponentInChildren<UILabel>(); }
};

TEST_F(ErrorWindowTest, ShowsTheErrorsOneByOneAndThenGoes) {
    constexpr Vector2 kButton{440, -270};
    // Sixty line breaks make the text taller than its view, so that there is something to scroll,
    // and the brackets around i must come through as plain text.
    Report("first items[i]" + std::string(60, '\n') + "the end");
    Report("second");
    RunFrames(2);
    const UiWindows ui(1000, 600);
    AwaitPopUp();
    EXPECT_THAT(Text()->GetProcessedText(), HasSubstr("first items[i]"));
    EXPECT_THAT(ui.PixelAt(440, -270), IsColor(Color::White()));
    EXPECT_THAT(ui.PixelAt(471, 230), IsColor(Color::White())) << "the thumb is at the top";
    EXPECT_THAT(ui.PixelAt(471, -230), IsColor({0.8f, 0.985f, 0.776f}));

    const float top = Text()->GetTransform().GetPosition().y;
    PressAt({0, -200});
    DragTo({0, -150});
    DragTo({0, 200});
    ReleaseAt({0, 200});
    EXPECT_GT(Text()->GetTransform().GetPosition().y, top);

    TapAt(kButton);
    EXPECT_THAT(Text()->GetText(), HasSubstr("second"));
    // The next error starts at the top again, although the first was scrolled.
    EXPECT_NEAR(Text()->GetTransform().GetPosition().y, top, 0.01f);

    TapAt(kButton);
    RunFrames(1);
    EXPECT_THAT(ui.PixelAt(440, -270), testing::Not(IsColor(Color::White())));

    Report("third");
    AwaitPopUp();
    EXPECT_THAT(Text()->GetText(), HasSubstr("third"));
    EXPECT_THAT(ui.PixelAt(440, -270), IsColor(Color::White()));
}

TEST_F(ErrorWindowTest, StandsUprightInPortraitAndComesBackWhenDestroyed) {
    const UiWindows ui(1100, 1100);
    ClientInfo::IsHorizontal = false;
    Report("first");
    RunFrames(1);
    DestroyImmediate(GameObject::Find("ErrorPanel"));
    Report("second");
    AwaitPopUp();
    EXPECT_THAT(Text()->GetText(), HasSubstr("second"));
    // Upright, the button lies at (240, -480) instead of (440, -270).
    EXPECT_THAT(ui.PixelAt(240, -480), IsColor(Color::White()));
}

}  // namespace
}  // namespace ferro
