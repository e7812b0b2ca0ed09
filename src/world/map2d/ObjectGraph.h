#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// The records of an MS-NRBF stream, as plain data: strings, objects, and arrays of one dimension. It runs nothing that
/// the stream names, and takes memory only in proportion to the stream's length.
class ObjectGraph {
public:
    struct Reference {
        int32_t id;
    };

    /// Null, and the primitives other than floats, are kept as nothing.
    using Value = std::variant<std::monostate, float, Reference>;

    struct Layout {
        std::string className;
        std::vector<std::string> memberNames;
        std::vector<uint8_t> primitiveTypes;  ///< 0 for a member that is a record of its own.
    };

    struct Record {
        std::optional<std::string> text;          ///< Of a string.
        std::shared_ptr<const Layout> layout;     ///< Of an object.
        std::optional<std::string> elementClass;  ///< Of an array; empty for an array of any objects.
        std::vector<Value> values;                ///< The members or the elements.
    };

    /// For a stream that leaves the members' types out: whether one is a bare float rather than a record.
    using IsFloatMember = bool (*)(std::string_view memberName);

    /// This and the two below throw DataError.
    ObjectGraph(ByteView stream, IsFloatMember isFloat);

    const Record& GetRoot() const { return Resolve(Reference{mRootId}); }
    const Record& Resolve(const Value& value) const;

private:
    class Reader;

    int32_t mRootId = 0;
    std::unordered_map<int32_t, Record> mRecords;
};

}  // namespace ferro
