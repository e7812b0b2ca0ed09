/*
 * Gives each distinct name a number, which is its index in one table shared by the whole process.
 * Entries are never removed, so a number keeps its meaning, and the table is read and written
 * under its mutex.
 */
#include "platform/engine/render/PropertyId.h"

#include <mutex>
#include <vector>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

struct NameTable {
    struct Entry {
        std::string name;
        int tiling = 0;
    };

    std::mutex mutex;
    // Index 0 is taken by the empty name, so the first real name gets 1.
    std::vector<Entry> entries{1};
    TextMap<int> numbers{{"", 0}};

    // Guards the index, since FromNumber accepts any integer.
    bool Has(int number) const { return number > 0 && static_cast<size_t>(number) < entries.size(); }

    // The caller must hold the mutex.
    int Intern(std::string_view name) {
        if (const auto known = numbers.find(name); known != numbers.end()) return known->second;
        entries.push_back({std::string(name)});
        return numbers[std::string(name)] = static_cast<int>(entries.size()) - 1;
    }
};

}  // namespace

PropertyId::PropertyId(std::string_view name) {
    NameTable& table = Immortal<NameTable>();
    const std::lock_guard lock(table.mutex);
    mNumber = table.Intern(name);
}

std::string PropertyId::GetName() const {
    NameTable& table = Immortal<NameTable>();
    const std::lock_guard lock(table.mutex);
    return table.Has(mNumber) ? table.entries[mNumber].name : std::string();
}

PropertyId PropertyId::GetTilingId() const {
    NameTable& table = Immortal<NameTable>();
    const std::lock_guard lock(table.mutex);
    if (!table.Has(mNumber)) return {};
    if (table.entries[mNumber].tiling == 0) {
        // Intern may move the entries as the list grows, so the entry is indexed afresh
        // afterwards. Constructing a PropertyId here would lock the mutex a second time.
        const int tiling = table.Intern(table.entries[mNumber].name + "_Tiling");
        table.entries[mNumber].tiling = tiling;
    }
    return FromNumber(table.entries[mNumber].tiling);
}

}  // namespace ferro
