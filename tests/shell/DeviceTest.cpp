/*
 * Checks the device layer against a scripted host, whose answers SetHost supplies as JSON. What
 * the layer makes of them is read from return values, the log, screen pixels and stored files.
 * Idling, movies and picker replies advance as the tests run frames, so frame counts and the place
 * of each SetHost among the calls decide the outcome.
 */
#include "ShellFixture.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/video/FullScreenMovie.h"
#include "shell/bridge/ImagePicker.h"
#include "shell/bridge/PlatformMsgHandler.h"
#include "shell/device/BAndroidKeyboard.h"
#include "shell/device/CSSleepManager.h"
#include "shell/device/PlayerPrefsAdapter.h"
#include "shell/device/TDevice.h"
#include "support/Pixels.h"
#include "support/TestData.h"

namespace ferro {
namespace {

using DeviceTest = ShellFixture;

TEST_F(DeviceTest, AnswersAreParsedOrRefused) {
    SetHost(R"({"answers": {"GetNativeHeapAllocateSize": 3670016, "IsWifiConnected": "tRUE", "GetDPI": "high"}})");
    const TDevice& device = TDevice::GetInstance();
    // 3670016 bytes divided by 1048576 give 3.5, and GetUsedMemory drops the fraction. Truth
    // values are read regardless of case, whereas text in place of a number throws.
    EXPECT_EQ(device.getNativeHeapAllocateSize(), 3.5f);
    EXPECT_EQ(device.GetUsedMemory(), 3);
    EXPECT_TRUE(device.isWifiConnected());
    EXPECT_THROW(device.getDPI(), DataError);
    EXPECT_THAT(Ferro3DHelper::GetPakFiles("nowhere/"), testing::ElementsAre(""));
}

TEST_F(DeviceTest, TheLanguageComesFromThePlayerThenTheSystemThenTheScripts) {
    SetHost(R"({"language": "German"})");
    mFolders.package.Write("misc/loading.lua", "LanguageMapTable = {French = 'fr'}");
    const TDevice& device = TDevice::GetInstance();
    // German is missing from the map table and default_language is not set yet, so neither source
    // answers and "en" is the last resort.
    EXPECT_EQ(device.getLocalLanguage(), "en");
    LuaScriptMgr::DoString("default_language = 'zh'");
    EXPECT_EQ(device.getLocalLanguage(), "zh");
    SetHost(R"({"language": "French"})");
    EXPECT_EQ(device.getLocalLanguage(), "fr");
    device.saveLanguage("de");
    EXPECT_EQ(device.getLocalLanguage(), "de");
    EXPECT_EQ(mLog.Count("Get Local Language :"), 1);

    PlayerPrefsAdapter::DeleteKey(device.GetLanguagePrefsKey());
    // Deleting the saved choice brings back the system language, which still comes before
    // default_language.
    EXPECT_EQ(device.getLocalLanguage(), "fr");
    EXPECT_THAT(mFolders.writable.Read("preferences.json"), testing::Not(testing::HasSubstr("LocalLanguage")));
}

TEST_F(DeviceTest, TheScreenSleepsWhenIdleAndWakesAtATouch) {
    const auto tick = [](int frames) {
        for (int i = 0; i < frames; ++i) {
            RunFrameOf(0.02);
            CSSleepManager::GetInstance().OnTick();
        }
    };
    tick(30);
    CSSleepManager::GetInstance().StartSleepManager(10, 50, 15, 3);
    // Every third frame checks, as the excess over 0.05 s is dropped.
    tick(11);
    // Eleven frames hold three checks, at frames 3, 6 and 9. The fourth, at frame 12, lowers the
    // rate to 15. The 30 frames before the start did not count as idling.
    EXPECT_EQ(Application::TargetFrameRate, 60);
    tick(1);
    EXPECT_EQ(Application::TargetFrameRate, 15);
    tick(30);
    EXPECT_EQ(mLog.Count("key=SetLight, data=10"), 1);

    Input::Inject(FingerEvent{});
    tick(30);
    // Waking applies the 50 given to StartSleepManager, not the 60 that ran before the sleep.
    EXPECT_EQ(Application::TargetFrameRate, 50);
    EXPECT_EQ(mLog.Count("SleepManager wakeup"), 1);
}

TEST_F(DeviceTest, TheKeyboardReportsWhatItCovers) {
    // Once the screen has had a size, the one that the program starts with counts no more.
    Screen::SetResolution(1080, 2000);
    BAndroidKeyboard& keyboard = BAndroidKeyboard::Open("hi", 0, false, false, false, false, "", 1);
    EXPECT_EQ(keyboard.akeyboardheight(), 0);

    SetHost(R"({"keyboardHeight": 600, "statusBarHeight": 50})");
    // The top edge is 2000 - 600 = 1400, and the height is 600 + 50 with the status bar included.
    EXPECT_EQ(keyboard.GetKeyboardRect(), (Rect{0, 1400, 1080, 650}));
    EXPECT_EQ(keyboard.akeyboardheight(), 830);
    keyboard.SetActive(false);
    EXPECT_EQ(keyboard.akeyboardheight(), 0);
}

TEST_F(DeviceTest, AMovieCoversTheScreenUntilItEnds) {
    AddTestCamera();
    const Color background{1, 1, 0};
    TDevice::GetInstance().PlayMovie(TestDataPath("colours.mp4"), background, MovieControl::Hidden, MovieScaling::Fit);
    // The background has no blue, so blue at the centre proves that a movie frame is showing and
    // not just the backdrop.
    ASSERT_TRUE(RunUntil([] { return ScreenPixel(32, 24).b > 0.5f; }));
    EXPECT_THAT(ScreenPixel(32, 40), IsColor(kRed, 0.1f));
    EXPECT_THAT(ScreenPixel(32, 8), IsColor(background));

    for (int i = 0; i < 13; ++i) RunFrameOf(0.1);
    // After 1.3 s more the movie is over, and the backdrop must be gone along with it.
    EXPECT_THAT(ScreenPixel(32, 8), IsColor(Color::Black()));
}

TEST_F(DeviceTest, APickedPhotoCanBeResizedAndRead) {
    Image photo{64, 64, std::vector(64 * 64, Color32::From(kRed))};
    // The first 32 rows are blue and the rest red, so a flipped result would show up below.
    std::fill_n(photo.pixels.begin(), 64 * 32, Color32::From(kBlue));
    mFolders.package.Write("me.png", AsText(photo.EncodePng()));
    PlatformMsgHandler::GetInstance();
    ImagePicker& picker = ImagePicker::GetInstance();

    picker.OpenCamera(Note());
    SetHost(R"({"pickedPhoto": "me.png"})");
    picker.OpenPhotoLibrary(Note());
    RunFrames(1);
    EXPECT_EQ(TakeNotes(), "false,;true,me.png");

    // The result lands under the cache path and takes exactly 8 by 32, without keeping the square
    // shape. JPEG is lossy, hence the colour tolerance.
    picker.ResizeJpegImage("/me.png", "/small.jpg", 8, 32, 90);
    const Ref<Texture2D> small = picker.ReadFileByPath(TDevice::GetInstance().getCachePath() + "small.jpg");
    EXPECT_EQ(Vector2(small->GetWidth(), small->GetHeight()), Vector2(8, 32));
    EXPECT_THAT(small->GetPixel(4, 2), IsColor(kBlue, 0.1f));
    EXPECT_THAT(small->GetPixel(4, 30), IsColor(kRed, 0.1f));
    EXPECT_FALSE(picker.ReadFileByPath(mFolders.writable / "missing.jpg"));
}

}  // namespace
}  // namespace ferro
