/*
 * Carries out the requests that need files, the network or time. Fetch and ScheduleNotification
 * start routines that go on over later frames, while the picture requests finish their work before
 * returning. Results go back through HostActivity::SendMessage, and a request that cannot be met
 * throws a DataError, which PickPhoto turns into an empty file name.
 */
#include "platform/host/HostErrands.h"

#include <map>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/scene/Routine.h"
#include "platform/host/Desktop.h"
#include "platform/host/HostActivity.h"
#include "platform/io/Http.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kFetchTimeout(30);
constexpr double kSecondsPerMinute = 60;

// The reminders by the "idx" of their request. Being a type of its own, it does not share its
// Immortal with another map of the same shape.
struct Notifications : std::map<int, RoutineHandle> {};

// The number is read from the member's text, and the error names the member that was wrong.
int WholeNumber(const Json& request, std::string_view name) {
    if (const std::optional<int> number = ParseInt(request[name].AsString())) return *number;
    throw DataError(fmt::format("\"{}\" is not a whole number", name));
}

// Takes its texts by value, since the routine outlives the call that started it. The message is
// the ticket, a line break and the body, so a failed third request gives "3\nerror".
Routine FetchAndAnswer(std::string ticket, std::string url) {
    HttpOperation transfer(HttpRequest{.url = url, .timeout = kFetchTimeout, .maxBodySize = kMaxHttpReplySize});
    while (!transfer.IsDone()) co_await NextFrame();
    const HttpResponse& response = transfer.GetResponse();
    const std::string_view body = response.Succeeded() ? AsText(response.body) : "error";
    HostActivity::SendMessage("HttpGetResponseFor", fmt::format("{}\n{}", ticket, body));
}

Routine Remind(std::string title, std::string text, int delayMinutes, int periodMinutes) {
    int minutes = delayMinutes;
    do {
        // With a delay of 10 and a period of 60, it notifies after 10 minutes and then every 60; a
        // period of 0 ends it after the first. Waiting on the real clock keeps the game's time
        // scale out of it.
        const double due = Time::GetRealTimeAsDouble() + minutes * kSecondsPerMinute;
        while (Time::GetRealTimeAsDouble() < due) co_await NextFrame();
        Desktop::Notify(title, text);
        minutes = periodMinutes;
    } while (minutes > 0);
}

Bytes ReadPicture(const fs::path& file) {
    if (std::optional<Bytes> content = ReadFile(file)) return std::move(*content);
    throw DataError(fmt::format("cannot read {}", file.string()));
}

const std::string& WritableArea() {
    // With an empty path, the folders joined to it would be relative to the working directory.
    if (Application::Options.writablePath.empty()) throw DataError("there is no writable area");
    return Application::Options.writablePath;
}

void CopyIntoWritable(const fs::path& file, std::string_view folder) {
    ReplaceFile(fs::path(WritableArea()) / folder / file.filename(), ReadPicture(file));
}

}  // namespace

std::string HostErrands::Fetch(const std::string& url) {
    // Not guarded against other threads, so calls must come from one thread.
    static int lastTicket = 0;
    std::string ticket = std::to_string(++lastTicket);
    RoutineScheduler::Start(FetchAndAnswer(ticket, url));
    return ticket;
}

void HostErrands::ScheduleNotification(const std::string& json) {
    const Json request = Json::Parse(json);
    Routine reminder = Remind(request["title"].AsString(), request["content"].AsString(),
                              WholeNumber(request, "delayMinutes"), WholeNumber(request, "periodMinutes"));
    // The whole request has been read before the old reminder is stopped, so a malformed one
    // leaves that running. The same "idx" replaces a reminder instead of adding one.
    RoutineHandle& running = Immortal<Notifications>()[WholeNumber(request, "idx")];
    running.Stop();
    running = RoutineScheduler::Start(std::move(reminder));
}

void HostErrands::PickPhoto(const std::string&) {
    const fs::path photo = Settings::Get("host.pickedPhoto").AsString("");
    const bool picked = !photo.empty() && Guarded("picking a photo", [&] {
        CopyIntoWritable(Application::Options.packagePath / photo, "cache");
    });
    // For "pics/cat.jpg" the game hears "cat.jpg", the name of the copy in "cache"; an empty name
    // means that nothing was picked.
    HostActivity::SendMessage("ImagePicker_OnPickFinish", picked ? photo.filename() : "");
}

void HostErrands::AddToPhotoLibrary(const std::string& file) {
    CopyIntoWritable(fs::path(Application::Options.writablePath) / file, "photos");
}

void HostErrands::ResizeJpegImage(const std::string& json) {
    const Json request = Json::Parse(json);
    const std::string destination = fs::path(request["dest_jpeg_file_path"].AsString()).lexically_normal();
    // Compared after normalising, so that ".." is resolved: with the area "/data/w",
    // "/data/w/../x.jpg" becomes "/data/x.jpg" and is refused. The added slash keeps out
    // "/data/w2/x.jpg".
    if (!destination.starts_with(WritableArea() + "/")) {
        throw DataError(fmt::format("{} is outside the writable area", destination));
    }
    const Image picture = Image::Decode(ReadPicture(request["src_jpeg_file_path"].AsString()));
    const Image resized = picture.Resized(WholeNumber(request, "width"), WholeNumber(request, "height"));
    // The quality is read before the file is replaced, so a bad number leaves the old file as it
    // was.
    ReplaceFile(destination, resized.EncodeJpeg(WholeNumber(request, "quality")));
}

}  // namespace ferro
