/*
 * Decodes a serialized object stream into a table of records by id. Reader eats the bytes from the
 * front: ReadAll checks the header and then takes top-level records up to the end mark, while
 * ReadRecord calls itself for nested members and elements. A nested record with an id is stored in
 * the same table, and its parent keeps just a Reference, which Resolve looks up on demand. Nothing
 * can be skipped unread, since a record's length follows only from its content; whatever cannot be
 * measured ends in a DataError.
 */
#include "world/map2d/ObjectGraph.h"

#include <fmt/format.h>

#include <array>

#include "core/TReadStream.h"
#include "platform/engine/base/Json.h"

namespace ferro {
namespace {

// The values are the stream's own bytes and must not be renumbered. A byte without a name here is
// turned down in ReadLayout at the latest.
enum class RecordType : uint8_t {
    Header = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    String = 6,
    Array = 7,
    Primitive = 8,
    Reference = 9,
    Null = 10,
    End = 11,
    Library = 12,
    ObjectArray = 16,
};

// Also numbered as in the stream; ReadTypeDetail relies on PrimitiveArray being the last.
enum class MemberType : uint8_t {
    Primitive,
    String,
    Object,
    SystemClass,
    Class,
    ObjectArray,
    StringArray,
    PrimitiveArray
};

constexpr uint8_t kDecimal = 5;
constexpr uint8_t kSingle = 11;
// By primitive type; 0 where the size is not fixed or there is no such type.
constexpr std::array<uint8_t, 17> kPrimitiveSizes = {0, 1, 1, 0, 0, 0, 8, 2, 4, 8, 1, 4, 8, 8, 2, 4, 8};

constexpr uint8_t kFirstShapeWithBounds = 3;
// Bounds the recursion of ReadRecord, so that a stream of endlessly nested records cannot exhaust
// the stack.
constexpr int kDeepestNesting = 32;

}  // namespace

class ObjectGraph::Reader {
public:
    Reader(ByteView stream, ObjectGraph& graph, IsFloatMember isFloat)
        : mRest(stream), mGraph(graph), mIsFloat(isFloat) {}

    void ReadAll() {
        if (Read<RecordType>() != RecordType::Header) throw DataError("the stream has no header");
        mGraph.mRootId = Read<int32_t>();
        // Of no use here, but it has to be consumed to reach the version.
        Read<int32_t>();
        if (Read<int32_t>() != 1 || Read<int32_t>() != 0) throw DataError("the stream is of an unknown version");
        // The returned values are dropped, since the records can be found by id. Bytes after the
        // end mark are not looked at.
        for (RecordType type{}; (type = ReadRecordType()) != RecordType::End;) ReadRecord(type, 0);
    }

private:
    ByteView Take(size_t count) {
        if (count > mRest.size()) throw DataError("the stream ends inside a record");
        // The exchange moves mRest on and hands back the old view, whose first part is the result.
        // Nothing is copied, so the stream must stay in place while the Reader works.
        return std::exchange(mRest, mRest.subspan(count)).first(count);
    }

    template <class T>
    T Read() {
        return *StructOperateHelper::ByteToStruct<T>(Take(sizeof(T)));
    }

    // Every member and every element takes at least a byte.
    size_t ReadCount() {
        const auto count = Read<uint32_t>();
        // With 40 bytes left, a count of 1000000 is refused before any list grows. A negative
        // number, read as unsigned, fails here as well.
        if (count > mRest.size()) throw DataError("a count exceeds the stream");
        return count;
    }

    // The length has seven bits a byte, the lowest first.
    std::string ReadText() {
        size_t length = 0;
        // Five bytes at most. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
        for (int shift = 0; shift < 35; shift += 7) {
            const auto byte = Read<uint8_t>();
            length |= size_t{byte & 0x7Fu} << shift;
            if (byte < 0x80) return std::string(AsText(Take(length)));
        }
        throw DataError("a text's length is malformed");
    }

    // A library may be named in front of any record.
    RecordType ReadRecordType() {
        RecordType type{};
        while ((type = Read<RecordType>()) == RecordType::Library) {
            Read<int32_t>();
            ReadText();
        }
        return type;
    }

    Value ReadRecord(RecordType type, int depth) {
        if (depth > kDeepestNesting) throw DataError("the records are nested too deeply");
        // Nulls and primitives carry no id, so they must be dealt with before the id is read.
        if (type == RecordType::Null) return {};
        if (type == RecordType::Primitive) return ReadPrimitive(Read<uint8_t>());
        const auto id = Read<int32_t>();
        if (type == RecordType::Reference) return Reference{id};

        // The entry exists before its content is read, so an object inside may refer back to it.
        // `record` stays valid while nested records are added, because an unordered_map does not
        // move its elements when it grows.
        const auto [entry, isNew] = mGraph.mRecords.try_emplace(id);
        if (!isNew) throw DataError(fmt::format("two records have the id {}", id));
        Record& record = entry->second;
        if (type == RecordType::String) {
            record.text = ReadText();
        } else if (type == RecordType::Array || type == RecordType::ObjectArray) {
            const size_t length = ReadArrayShape(type, record);
            for (size_t i = 0; i < length; ++i) record.values.push_back(ReadRecord(ReadRecordType(), depth + 1));
        } else {
            record.layout = ReadLayout(type);
            // One value is stored for each member, even an empty one, so that values and
            // memberNames keep the same index.
            for (const uint8_t primitive : record.layout->primitiveTypes) {
                record.values.push_back(primitive != 0 ? ReadPrimitive(primitive)
                                                       : ReadRecord(ReadRecordType(), depth + 1));
            }
        }
        return Reference{id};
    }

    // Only floats are kept. The others are read past, which keeps the position right, and yield an
    // empty value.
    Value ReadPrimitive(uint8_t type) {
        if (type == kSingle) return Read<float>();
        if (type == kDecimal) {
            ReadText();
        } else if (type < kPrimitiveSizes.size() && kPrimitiveSizes[type] != 0) {
            Take(kPrimitiveSizes[type]);
        } else {
            throw DataError(fmt::format("the primitive type {} is not supported", type));
        }
        return {};
    }

    size_t ReadArrayShape(RecordType type, Record& record) {
        // Set even when no class is named, since its presence is what marks the record as an
        // array.
        record.elementClass = "";
        if (type == RecordType::ObjectArray) return ReadCount();
        const auto shape = Read<uint8_t>();
        if (Read<int32_t>() != 1) throw DataError("an array has several dimensions");
        const size_t length = ReadCount();
        // The lower bound is in the stream only for these shapes, and the short circuit keeps the
        // others from reading it.
        if (shape >= kFirstShapeWithBounds && Read<int32_t>() != 0) throw DataError("an array does not begin at 0");
        const auto elements = Read<MemberType>();
        if (elements != MemberType::Object && elements != MemberType::Class)
            throw DataError("an array holds no objects");
        ReadTypeDetail(elements, *record.elementClass);
        return length;
    }

    // Returns the primitive type of a primitive member, and else 0.
    uint8_t ReadTypeDetail(MemberType type, std::string& className) {
        if (type > MemberType::PrimitiveArray) throw DataError("a member is of an unknown kind");
        if (type == MemberType::SystemClass || type == MemberType::Class) className = ReadText();
        if (type == MemberType::Class) Read<int32_t>();
        if (type == MemberType::PrimitiveArray) Read<uint8_t>();
        return type == MemberType::Primitive ? Read<uint8_t>() : 0;
    }

    std::shared_ptr<const Layout> ReadLayout(RecordType type) {
        if (type == RecordType::ClassWithId) {
            // The layout is shared with the earlier object, not copied. That object must already
            // have been read, because the layout is needed now to know which members follow.
            if (auto layout = mGraph.Resolve(Reference{Read<int32_t>()}).layout) return layout;
            throw DataError("an object takes its class from a record that has none");
        }
        if (type < RecordType::SystemClassWithMembers || type > RecordType::ClassWithMembersAndTypes) {
            throw DataError(fmt::format("the record type {} is not supported", static_cast<int>(type)));
        }
        const auto layout = std::make_shared<Layout>();
        layout->className = ReadText();
        for (size_t left = ReadCount(); left > 0; --left) layout->memberNames.push_back(ReadText());
        layout->primitiveTypes.resize(layout->memberNames.size());
        if (type >= RecordType::SystemClassWithMembersAndTypes) {
            // The kind bytes of all members come first and the details after them, so the kinds
            // are taken as a block before the loop.
            const ByteView kinds = Take(layout->memberNames.size());
            std::string className;
            for (size_t i = 0; i < kinds.size(); ++i)
                layout->primitiveTypes[i] = ReadTypeDetail(MemberType{kinds[i]}, className);
        } else {
            // The stream gives no types here, so the caller's function decides. A wrong answer
            // would misread this member and everything behind it.
            std::ranges::transform(layout->memberNames, layout->primitiveTypes.begin(),
                                   [&](const std::string& name) { return mIsFloat(name) ? kSingle : uint8_t{0}; });
        }
        // The library's id closes the description, and only for classes that are not system
        // classes.
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) Read<int32_t>();
        return layout;
    }

    ByteView mRest;
    ObjectGraph& mGraph;
    IsFloatMember mIsFloat;
};

// Texts are copied out, so the stream may be freed once the constructor returns.
ObjectGraph::ObjectGraph(ByteView stream, IsFloatMember isFloat) {
    Reader(stream, *this, isFloat).ReadAll();
}

// Throws for a null or a float as well as for an unknown id. A reference to a record that never
// came is therefore noticed only when it is followed.
const ObjectGraph::Record& ObjectGraph::Resolve(const Value& value) const {
    const auto* reference = std::get_if<Reference>(&value);
    const auto found = reference ? mRecords.find(reference->id) : mRecords.end();
    if (found == mRecords.end()) throw DataError("a record is missing");
    return found->second;
}

}  // namespace ferro
