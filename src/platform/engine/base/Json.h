#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ferro {

/// Data that is malformed, or not of the shape its reader expects.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A JSON value; objects keep the order of their members. It spares every other file the JSON library's header.
/// The `As` functions throw DataError for a value of another kind.
class Json {
public:
    using Array = std::vector<Json>;
    using Members = std::vector<std::pair<std::string, Json>>;

    Json() = default;
    Json(bool value) : mValue(value) {}
    Json(std::integral auto value) : mValue(static_cast<int64_t>(value)) {}
    Json(double value) : mValue(value) {}
    Json(std::string value) : mValue(std::move(value)) {}
    Json(std::string_view value) : mValue(std::string(value)) {}
    Json(const char* value) : mValue(std::string(value)) {}
    Json(Array value) : mValue(std::move(value)) {}
    Json(Members value) : mValue(std::move(value)) {}

    /// Comments are allowed. Throws DataError, also for nesting so deep that walking it would be unsafe.
    static Json Parse(std::string_view text);
    /// On one line, or laid out with `indent` blanks a level.
    std::string ToText(int indent = -1) const;

    bool IsNull() const { return Is<std::monostate>(); }
    bool IsBool() const { return Is<bool>(); }
    bool IsInteger() const { return Is<int64_t>(); }
    bool IsNumber() const { return Is<int64_t>() || Is<double>(); }
    bool IsString() const { return Is<std::string>(); }
    bool IsArray() const { return Is<Array>(); }
    bool IsObject() const { return Is<Members>(); }

    bool AsBool() const;
    double AsDouble() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    int32_t AsInt() const;
    int64_t AsInt64() const;
    const std::string& AsString() const;
    /// Null counts as empty for these two, so that an absent list can be walked.
    const Array& AsArray() const;
    const Members& AsObject() const;

    /// The same with a value for null, which is what an absent member reads as.
    bool AsBool(bool absent) const { return IsNull() ? absent : AsBool(); }
    double AsDouble(double absent) const { return IsNull() ? absent : AsDouble(); }
    float AsFloat(float absent) const { return IsNull() ? absent : AsFloat(); }
    int32_t AsInt(int32_t absent) const { return IsNull() ? absent : AsInt(); }
    int64_t AsInt64(int64_t absent) const { return IsNull() ? absent : AsInt64(); }
    std::string AsString(std::string_view absent) const { return IsNull() ? std::string(absent) : AsString(); }

    /// Null when this is no object or has no such member. The search is linear: walk a large object instead.
    const Json& operator[](std::string_view name) const;

    /// These two turn null into an object and an array.
    void Set(std::string_view name, Json value);
    void Append(Json value);

    bool operator==(const Json& other) const;

private:
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(mValue);
    }

    template <class T>
    const T& Expect(std::string_view kind) const;

    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Members> mValue;
};

}  // namespace ferro
