#pragma once

#include <string>
#include <string_view>

#include "platform/engine/base/Preferences.h"

namespace ferro {

/// The player's stored preferences. Main thread only.
class PlayerPrefsAdapter {
public:
    /// On a mini-game host nothing is stored, and everything reads as 0, "" or false, whatever the default.
    static inline bool isWx = false;

    static void SetInt(std::string_view key, int value) {
        if (!isWx) Preferences::SetInt(key, value);
    }
    static void SetFloat(std::string_view key, float value) {
        if (!isWx) Preferences::SetFloat(key, value);
    }
    static void SetString(std::string_view key, std::string_view value) {
        if (!isWx) Preferences::SetString(key, value);
    }
    static void DeleteKey(std::string_view key) {
        if (!isWx) Preferences::Remove(key);
    }
    /// Every change has been written already.
    static void Save() {}

    static int GetInt(std::string_view key, int defaultValue) {
        return isWx ? 0 : Preferences::GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue) {
        return isWx ? 0 : Preferences::GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue) {
        return isWx ? "" : Preferences::GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return !isWx && Preferences::Has(key); }
};

}  // namespace ferro
