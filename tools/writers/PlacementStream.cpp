/*
 * Writes a list of placements as a .NET binary serialization stream, in the layout that the style
 * picks. Write puts the array first and then its elements, of which the first also carries the
 * class definition. Members and values follow the order of mMembers, so the two always agree.
 * String ids and output pile up in the Writer, so each list gets a new one.
 */
#include "writers/PlacementStream.h"

#include <algorithm>
#include <map>

namespace ferro {
namespace {

constexpr std::string_view kClassName = "Maps.PrefabTransformInfoProto";
// Objects and strings share one id space: elements count up from 3, so up to 999,997 of them stay
// below the first string id.
constexpr int kRootId = 1, kLibraryId = 2, kFirstElementId = 3, kFirstStringId = 1'000'000;

class Writer {
public:
    explicit Writer(PlacementStyle style) : mStyle(style) {
        if (style.reversedMembers) std::ranges::reverse(mMembers);
    }

    std::string Write(const PlacementList& list) {
        const auto count = static_cast<int>(list.size());
        Put('\x00', kRootId, -1, 1, 0);
        Put('\x0C', kLibraryId, std::string_view("Maps"));
        mStyle.typedArray ? Put('\x07', kRootId, '\x00', 1, count, '\x04', kClassName, kLibraryId)
                          : Put('\x10', kRootId, count);
        // With two elements this writes references to ids 3 and 4, and the objects follow in that
        // order. Inline elements take the place of these references.
        for (int i = 0; i < count && !mStyle.inlineElements; ++i) Put('\x09', kFirstElementId + i);
        for (int i = 0; i < count; ++i) {
            // Later elements name the first one's id in place of a class definition. An empty list
            // writes no definition at all.
            i == 0 ? PutClass() : Put('\x01', kFirstElementId + i, kFirstElementId);
            PutValues(list[i]);
        }
        Put('\x0B');
        return mStream;
    }

private:
    // Writes the raw bytes of its argument, so the argument's type sets the width: a char gives
    // one byte, an int four. Texts must arrive as a string_view, or they would land here instead
    // of in the overload below.
    void PutOne(auto number) { mStream.append(reinterpret_cast<const char*>(&number), sizeof number); }
    void PutOne(std::string_view text) { (mStream += static_cast<char>(text.size())) += text; }
    void Put(auto... values) { (PutOne(values), ...); }

    void PutClass() {
        Put(mStyle.withMemberTypes ? '\x05' : '\x03', kFirstElementId, kClassName, static_cast<int>(mMembers.size()));
        for (const std::string& member : mMembers) Put(std::string_view("<" + member + ">k__BackingField"));
        if (mStyle.withMemberTypes) {
            for (const std::string& member : mMembers) Put(member == "name" ? '\x01' : '\x00');
            // One more type byte for each member but "name", which are all floats.
            mStream.append(mMembers.size() - 1, '\x0B');
        }
        Put(kLibraryId);
    }

    void PutValues(const PrefabTransformInfoProto& placed) {
        const Vector4 rotation(placed.rotation.x, placed.rotation.y, placed.rotation.z, placed.rotation.w);
        const std::map<char, Vector4> vectors = {
            {'p', {placed.position, 0}}, {'r', rotation}, {'s', {placed.scale, 0}}};
        for (const std::string& member : mMembers) {
            if (member != "name") {
                // The first letter picks the vector and the second the component: "ry" is
                // rotation[1]. 'w' lies before 'x', hence its own case.
                Put(vectors.at(member[0])[member[1] == 'w' ? 3 : member[1] - 'x']);
                continue;
            }
            // The new id is used only if the name is new: "a", "b", "a" gives 1,000,000, then
            // 1,000,001, then a reference to 1,000,000.
            const auto [string, isNew] = mStringIds.try_emplace(placed.name, kFirstStringId + mStringIds.size());
            isNew ? Put('\x06', string->second, std::string_view(placed.name)) : Put('\x09', string->second);
        }
    }

    PlacementStyle mStyle;
    std::vector<std::string> mMembers = {"name", "px", "py", "pz", "rw", "rx", "ry", "rz", "sx", "sy", "sz"};
    std::map<std::string, int> mStringIds;
    std::string mStream;
};

}  // namespace

std::string WritePlacementList(const PlacementList& list, PlacementStyle style) {
    return Writer(style).Write(list);
}

}  // namespace ferro
