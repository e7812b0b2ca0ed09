/*
 * Answers questions about the process, the machine and the user from Linux sources: the C
 * library's heap figures, files under /proc and /sys, the interface list, SDL and environment
 * variables. The methods keep no state, so a call reads the present values afresh. A failed lookup
 * ends in a fallback value, and HasNetwork and GetMacAddress share one search for an interface.
 */
#include "platform/host/Machine.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <linux/if.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

// A locale takes the first row that it starts with.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"zh_TW", "ChineseTraditional"},
    {"zh_HK", "ChineseTraditional"},
    {"zh", "ChineseSimplified"},
    {"ar", "Arabic"},
    {"de", "German"},
    {"en", "English"},
    {"es", "Spanish"},
    {"fr", "French"},
    {"id", "Indonesian"},
    {"it", "Italian"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"nl", "Dutch"},
    {"pl", "Polish"},
    {"pt", "Portuguese"},
    {"ru", "Russian"},
    {"th", "Thai"},
    {"tr", "Turkish"},
    {"vi", "Vietnamese"},
    {"C", "English"},
    {"POSIX", "English"},
};

std::string FirstLineOf(const std::string& file) {
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    return std::string(Trim(line));
}

std::string FindConnectedInterface() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return "";
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(first, freeifaddrs);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // The first match in the system's order wins, so with several connected interfaces the MAC
        // address is that of the first.
        if ((entry->ifa_flags & IFF_RUNNING) && !(entry->ifa_flags & IFF_LOOPBACK)) return entry->ifa_name;
    }
    return "";
}

// The order is that of POSIX: LC_ALL overrides LC_MESSAGES, which overrides LANG. A variable that
// is set but empty counts as unset.
std::string_view UserLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) return value;
    }
    return "C";
}

}  // namespace

Machine::Heap Machine::GetHeap() {
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps on their own are missing from uordblks, so hblkhd adds them.
    return {static_cast<int64_t>(heap.uordblks + heap.hblkhd), static_cast<int64_t>(heap.fordblks)};
}

void Machine::TrimHeap() {
    malloc_trim(0);
}

int64_t Machine::GetAvailableMemory() {
    std::ifstream table("/proc/meminfo");
    for (std::string word; table >> word;) {
        if (int64_t kilobytes = 0; word == "MemAvailable:" && table >> kilobytes) return kilobytes * 1024;
    }
    return 0;
}

int64_t Machine::GetFreeStorage(const std::string& folder) {
    std::error_code failure;
    const std::filesystem::space_info space = std::filesystem::space(folder, failure);
    return failure ? 0 : static_cast<int64_t>(space.available);
}

bool Machine::IsWritable(const std::string& folder) {
    // Creating a file in a folder takes the search permission as well as the write permission.
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

bool Machine::HasNetwork() {
    return !FindConnectedInterface().empty();
}

std::string Machine::GetMacAddress() {
    // Without an interface the path names no file, and FirstLineOf then gives an empty string.
    return FirstLineOf("/sys/class/net/" + FindConnectedInterface() + "/address");
}

int Machine::GetBatteryLevel() {
    int percent = -1;
    SDL_GetPowerInfo(nullptr, &percent);
    return percent < 0 ? 100 : percent;
}

std::string Machine::GetLanguage() {
    for (const auto& [prefix, language] : kLanguages) {
        // "zh_CN.UTF-8" passes the first two rows and matches "zh", so the longer prefixes must
        // stay above it.
        if (UserLocale().starts_with(prefix)) return std::string(language);
    }
    return "Unknown";
}

}  // namespace ferro
