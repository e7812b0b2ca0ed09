#pragma once

#include <string>

namespace ferro {

/// The host's requests that are more than one step. Each takes the request's data, and throws when it is malformed.
class HostErrands {
public:
    /// Returns the request's ticket, and answers with the message "HttpGetResponseFor": the ticket, a line feed, and
    /// the body or "error". Requests run side by side, so their answers can come in any order.
    static std::string Fetch(const std::string& url);
    /// Replaces the notification with the same "idx". It lasts while the game runs.
    static void ScheduleNotification(const std::string& json);

    /// Copies the settings' picture into the cache folder and answers with "ImagePicker_OnPickFinish".
    static void PickPhoto(const std::string&);
    /// Copies a picture into "photos" of the writable area.
    static void AddToPhotoLibrary(const std::string& file);
    /// The new file must lie in the writable area.
    static void ResizeJpegImage(const std::string& json);
};

}  // namespace ferro
