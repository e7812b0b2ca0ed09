/*
 * Finds or adds sprites on named children, and shows videos in a texture widget. On one mini-game
 * host LoadVideo only calls back with nothing, and on the other it passes the job to WXHelper.
 * Elsewhere it makes sure that the video lies unpacked in the writable area, has a player draw it
 * into a temporary texture, and calls the script once the player is prepared.
 */
#include "ui/screens/PictureHelpers.h"

#include "core/BLog.h"
#include "core/FileHelperEx.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/video/VideoPlayer.h"
#include "shell/device/WXHelper.h"
#include "shell/util/SceneHelpers.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"
#include "update/ResService.h"
#include "update/download/WWWDownloader2.h"

namespace ferro {
namespace {

constexpr std::string_view kVideoEnding = ".mp4";

void Extract(const std::string& video, const std::string& url, const std::string& destination) {
    BLog::Log("第一次加载视频，需要解压 {0} -> {1}", video, destination);
    ResLoadInfo info = ResService::GetInstance().GetResLoadInfo(url);
    // Nothing is written in this case, and Unpack still answers the destination.
    if (!info.Exist()) return BLog::Log("[KeyPath]播放视频[{0}]出错, 包内不存在视频", video);
    if (info.CanLoadWithPath()) {
        FileHelperEx::ExportFile(url, destination);
    } else if (const Bytes* content = info.GetData()) {
        FileHelperEx::WriteFile(*content, destination);
    }
}

/// Answers the file to play. A copy that an update has brought replaces the one that was unpacked earlier.
std::string Unpack(const std::string& video) {
    // A bare name such as "intro" becomes a path ending in /videos/intro.ferro3d, and its unpacked
    // copy ends in intro.mp4. A name with a slash is taken as the path itself.
    const std::string url =
        video.find('/') != video.npos
            ? video
            : Paths::NormalizePath(fmt::format("/assetbundle/{}/videos/{}.ferro3d", Paths::GetPlatForm(), video));
    const std::string ending = std::filesystem::path(url).extension();
    const std::string updated = Paths::GetWritablePath(url);
    const std::string destination =
        ending.empty() ? updated : Paths::GetWritablePath(ReplaceAll(url, ending, kVideoEnding));

    std::error_code failure;
    // While the download's version file exists, the updated copy counts as incomplete and is left
    // alone. An earlier unpacked copy then serves, or else the one from the package.
    const bool wasCutOff = std::filesystem::exists(WWWDownloader2::GetVersionFilePath(updated), failure);
    if (!wasCutOff && std::filesystem::is_regular_file(updated, failure)) {
        BLog::Log("第一次加载视频，视频为更新文件，重命名 {0}", video);
        // Moving the file, rather than copying it, means that the next call finds no update and
        // goes straight to the destination.
        std::filesystem::rename(updated, destination, failure);
        if (failure) BLog::LogError("Cannot rename the video {0}: {1}", updated, failure.message());
    } else if (!std::filesystem::exists(destination, failure)) {
        Extract(video, url, destination);
    }
    return destination;
}

}  // namespace

Handle<UISprite> PictureHelpers::GetChildUISprite(GameObject* go, std::string_view name) {
    const Handle<GameObject> child = SceneHelpers::GetChild(go, name);
    return child ? child->GetComponent<UISprite>() : nullptr;
}

Handle<UISprite> PictureHelpers::AddSlicedSpriteComponent(GameObject* go, std::string_view name) {
    const Handle<GameObject> child = SceneHelpers::GetChild(go, name);
    return child ? child->GetOrAddComponent<UISprite>() : nullptr;
}

void PictureHelpers::LoadVideo(std::string video, Handle<GameObject> parent, LuaFunction playcb,
                               std::optional<LuaFunction> endcb, std::optional<LuaFunction> errcb) {
    if (WebGL_Confing::IsDyRuntime) {
        BLog::Log("抖音小游戏暂时不能播放视频。。。");
        // The script still gets its call, with two nils in place of the widget and the player, so
        // it must test them.
        playcb(LuaValue(), LuaValue());
        return;
    }
    if (WebGL_Confing::IsWxRuntime) {
        return WXHelper::PlayVideoByWX(video, parent.Get(), playcb, endcb.value_or(nullptr), errcb.value_or(nullptr));
    }
    const std::string file = Unpack(video);

    // The widget gives the texture back when it is destroyed.
    const Ref<RenderTexture> picture = RenderTexture::GetTemporary({Screen::GetWidth(), Screen::GetHeight()});
    const Handle<UITexture> widget = UITexture::Create(parent);
    widget->SetMainTexture(picture);

    const Handle<VideoPlayer> player = widget->GetGameObject().AddComponent<VideoPlayer>();
    player->SetTargetTexture(picture);
    player->SetAudioSource(widget->GetGameObject().AddComponent<AudioSource>());
    player->SetPath(file);
    // A failure here is only logged: neither playcb nor errcb is called for it.
    player->Failed.SubscribeForever(
        [video](VideoPlayer&, const std::string& reason) { BLog::Log("播放视频[{0}]出错:{1}", video, reason); });
    player->Prepared.SubscribeForever([video, widget, player, playcb](VideoPlayer&) {
        BLog::Log("视频准备完毕[{0}]", video);
        playcb(widget, player);
    });
    // Comes after both subscriptions, so that neither outcome can be missed.
    player->Prepare();
}

}  // namespace ferro
