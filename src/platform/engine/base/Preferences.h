#pragma once

#include <string>
#include <string_view>

namespace ferro {

/// Small values that outlast the program, in `preferences.json` of the writable area. Every change is written at once.
/// Without a writable area they last for this run. Main thread only.
class Preferences {
public:
    static bool Has(std::string_view key);
    /// A value of the other kind counts as absent.
    static std::string GetString(std::string_view key, std::string_view absent = "");
    static int GetInt(std::string_view key, int absent = 0);
    static float GetFloat(std::string_view key, float absent = 0);

    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void Remove(std::string_view key);

    /// They are read at their first use, from the writable area that Application::Options names then, and kept in
    /// `Immortal<std::shared_ptr<Preferences::Kept>>()`. Where that is emptied, the next use reads them anew.
    struct Kept;
};

}  // namespace ferro
