/*
 * Turns the byte stream of a map's decoration list into a PlacementList. The stream is parsed into
 * an ObjectGraph, its root is checked to be an array of placements, and the elements are read in
 * order, field by field, through their stored names. Reading is all or nothing: one bad element
 * throws DataError, and no partial list gets out.
 */
#include "world/map2d/PlacementList.h"

#include <fmt/format.h>

#include "platform/engine/base/Json.h"
#include "world/map2d/ObjectGraph.h"

namespace ferro {
namespace {

bool IsPlacementClass(std::string_view name) {
    // Drops namespaces and outer classes: "A.B+C" becomes "C". With no separator, npos + 1 wraps
    // to 0 and the whole name is compared.
    return name.substr(name.find_last_of(".+") + 1) == "PrefabTransformInfoProto";
}

const ObjectGraph::Value& FieldOf(const ObjectGraph::Record& record, std::string_view field) {
    // The stream stores auto-properties under their C# backing fields, so "px" is looked up as
    // "<px>k__BackingField".
    const std::string storedName = fmt::format("<{}>k__BackingField", field);
    const auto& names = record.layout->memberNames;
    const auto found = std::ranges::find(names, storedName);
    if (found == names.end()) throw DataError(fmt::format("a placement has no {}", field));
    // Values stand in the order of the layout's member names, so the name's position is also the
    // value's.
    return record.values[found - names.begin()];
}

PrefabTransformInfoProto ReadPlacement(const ObjectGraph& graph, const ObjectGraph::Value& element) {
    const ObjectGraph::Record& record = graph.Resolve(element);
    if (!record.layout || !IsPlacementClass(record.layout->className)) throw DataError("an element is no placement");
    const auto number = [&](std::string_view field) {
        // Exactly a float is accepted; an integer or a double in the stream is refused, as are NaN
        // and infinity.
        const float* value = std::get_if<float>(&FieldOf(record, field));
        if (!value || !std::isfinite(*value)) throw DataError(fmt::format("a placement's {} is no number", field));
        return *value;
    };
    const std::optional<std::string>& name = graph.Resolve(FieldOf(record, "name")).text;
    if (!name) throw DataError("a placement's name is no text");
    // The rotation is passed with w first.
    return {*name,
            {number("px"), number("py"), number("pz")},
            {number("rw"), number("rx"), number("ry"), number("rz")},
            {number("sx"), number("sy"), number("sz")}};
}

}  // namespace

PlacementList ReadPlacementList(ByteView stream) {
    PlacementList list;
    if (stream.empty()) return list;
    const ObjectGraph graph(stream, [](std::string_view member) { return !member.starts_with("<name>"); });
    const ObjectGraph::Record& root = graph.GetRoot();
    // An array whose element class is empty passes here, since ReadPlacement checks the class of
    // each element anyway.
    if (!root.elementClass || !(root.elementClass->empty() || IsPlacementClass(*root.elementClass))) {
        throw DataError("the root is no array of placements");
    }
    for (const ObjectGraph::Value& element : root.values) list.push_back(ReadPlacement(graph, element));
    return list;
}

}  // namespace ferro
