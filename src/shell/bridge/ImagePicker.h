#pragma once

#include <string>
#include <string_view>

#include "platform/binding/LuaValue.h"
#include "platform/engine/scene/Asset.h"

namespace ferro {

class Texture2D;

/// Pictures from the device's photo library and camera. Main thread only.
class ImagePicker {
public:
    static ImagePicker& GetInstance();

    /// The callback gets whether a picture was picked, and its name in the cache folder. It stays until it is replaced.
    bool OpenPhotoLibrary(LuaFunction callback) { return Open("OpenPhotoLibrary", std::move(callback)); }
    bool OpenCamera(LuaFunction callback) { return Open("OpenCamera", std::move(callback)); }
    void OnPickFinish(const std::string& file_name) const;

    /// The two names are appended to the cache folder's path as they are, so they begin with "/".
    bool ResizeJpegImage(std::string_view src_file, std::string_view dest_file, int width, int height, int quality);
    /// From a full path. None, with an error, for a file that is missing or no picture.
    Ref<Texture2D> ReadFileByPath(const std::string& fileName) const;

private:
    bool Open(std::string_view key, LuaFunction callback);

    LuaFunction mCallback;
};

}  // namespace ferro
