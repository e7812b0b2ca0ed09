#pragma once

#include <string>
#include <string_view>

namespace ferro {

/// Records, frame by frame, how long named samples take and how often they run. Main thread only.
class ProfileRecordToFile {
public:
    static bool IsStart();
    static void Start();
    /// Ends the samples that are still open.
    static void Stop();
    /// Forgets what was recorded; recording goes on if it was on.
    static void Clear();

    /// Samples nest. Both calls are ignored while recording is off; so is a name that is already open.
    /// A sample counts only if it ends in the frame in which it began.
    static void BeginSample(std::string_view name);
    static void EndSample();

    /// Each hands its text to SaveToFile, and returns it. Samples that are open end first.
    static std::string ExportToJson();
    static std::string ExportToCSV();
    /// A phone has no place for the exports, so this only logs.
    static void SaveToFile(std::string_view content, std::string_view suffix, std::string_view encoding);
};

/// A sample that lasts for a scope.
class ProfileSample {
public:
    explicit ProfileSample(std::string_view name) { ProfileRecordToFile::BeginSample(name); }
    ProfileSample(const ProfileSample&) = delete;
    ~ProfileSample() { ProfileRecordToFile::EndSample(); }
};

class ProfilerHelper {
public:
    static void PrintBVPROFILERStatus();
};

}  // namespace ferro
