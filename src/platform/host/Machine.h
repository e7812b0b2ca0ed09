#pragma once

#include <cstdint>
#include <string>

namespace ferro {

/// What the operating system tells about this machine and this process. Sizes are in bytes; what cannot be found out
/// is 0 or empty.
class Machine {
public:
    struct Heap {
        int64_t used = 0;
        int64_t free = 0;

        int64_t GetReserved() const { return used + free; }
    };

    static Heap GetHeap();
    /// Hands unused heap back to the system.
    static void TrimHeap();
    static int64_t GetAvailableMemory();
    static int64_t GetFreeStorage(const std::string& folder);
    static bool IsWritable(const std::string& folder);

    /// Whether any network interface, other than the loopback one, is up.
    static bool HasNetwork();
    static std::string GetMacAddress();
    /// In percent; 100 without a battery.
    static int GetBatteryLevel();

    /// The English name of the user's language; "Unknown" for one that is not in the table.
    static std::string GetLanguage();
};

}  // namespace ferro
