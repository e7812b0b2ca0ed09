/*
 * Asks the host for pictures and hands the result to a Lua callback. Open stores the callback and
 * sends the request; the answer comes later as a message that ends in OnPickFinish. Both must work
 * on the one object from GetInstance, because the callback is kept there in between. Resizing is
 * also left to the host, while ReadFileByPath loads a picture directly.
 */
#include "shell/bridge/ImagePicker.h"

#include "core/BLog.h"
#include "core/Paths.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/render/Texture2D.h"
#include "shell/bridge/PlatformSDK.h"

namespace ferro {

ImagePicker& ImagePicker::GetInstance() {
    return Immortal<ImagePicker>();
}

bool ImagePicker::Open(std::string_view key, LuaFunction callback) {
    BLog::Log(">>>>>>>>>>>>> {0}", key);
    // Stored before the host is called, so that it is in place whenever the answer comes. A second
    // request replaces the callback of the first.
    mCallback = std::move(callback);
    CallHost(key);
    return true;
}

void ImagePicker::OnPickFinish(const std::string& file_name) const {
    BLog::Log(">>>>>>>>>>>>> OnPickFinish -> {0}", file_name);
    if (!mCallback) return BLog::Log(">>>>on pickfinish failed...");
    BLog::Log(file_name.empty() ? ">>>> file_name is nil" : ">>>> file_name is not nil");
    // An empty name means that nothing was picked: the callback then gets false and an empty
    // string.
    mCallback(!file_name.empty(), file_name);
}

bool ImagePicker::ResizeJpegImage(std::string_view src_file, std::string_view dest_file, int width, int height,
                                  int quality) {
    const std::string source = Paths::m_temporary_cache_path + std::string(src_file);
    const std::string destination = Paths::m_temporary_cache_path + std::string(dest_file);
    BLog::Log("ResizeJpegImage-- src_file_path = {0}", source);
    BLog::Log("ResizeJpegImage-- dest_file_path = {0}", destination);
    // The numbers travel as text, so a width of 640 is sent as "640".
    const Json request = Json::Members{{"src_jpeg_file_path", source},
                                       {"dest_jpeg_file_path", destination},
                                       {"width", std::to_string(width)},
                                       {"height", std::to_string(height)},
                                       {"quality", std::to_string(quality)}};
    CallHost("ResizeJpegImage", request.ToText());
    // Tells only that the request was handed over; the host's result is not looked at.
    return true;
}

Ref<Texture2D> ImagePicker::ReadFileByPath(const std::string& fileName) const {
    const std::optional<Bytes> file = ReadFile(fileName);
    if (!file) {
        BLog::LogError("ReadFileByPath Error: file not exist");
        return nullptr;
    }
    Ref<Texture2D> texture = MakeAsset<Texture2D>();
    // A texture that could not be filled is dropped here, so callers have a single null check for
    // both failures.
    return texture->LoadImage(*file) ? texture : nullptr;
}

}  // namespace ferro
