/*
 * Reads JSON text into Json values, writes them back and gives checked access to them. Parse feeds
 * the library's events to TreeBuilder, which keeps a stack of open containers and hands each
 * finished one to its parent. ToText goes the other way, by copying the tree into the library's
 * ordered type. Reading through a missing member gives null, while a value of the wrong kind
 * throws DataError.
 */
#include "platform/engine/base/Json.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

// ToLibrary, comparison and destruction recurse once a level, so this bounds the stack they need
// for parsed data.
constexpr size_t kDeepestNesting = 256;

// Builds the tree straight from the parser's events; the library's own ordered object is quadratic in its members.
class TreeBuilder final : public nlohmann::json::json_sax_t {
public:
    Json TakeResult() { return std::move(mResult); }

    bool null() override { return Add({}); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override {
        // Whole numbers above the int64_t range become doubles: 9223372036854775807 stays an
        // integer, 9223372036854775808 does not.
        return std::in_range<int64_t>(value) ? Add(value) : Add(static_cast<double>(value));
    }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(true); }
    bool start_array(size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        // The null is a placeholder that the next Add at this level overwrites. A repeated name is
        // kept as a second member, and lookups find the first.
        mOpen.back().members.emplace_back(std::move(name), Json());
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& failure) override {
        // Cuts the library's bracketed tag, which ends at the first space. Throwing here leaves
        // sax_parse at once, which is why Parse needs no check of its result.
        const std::string_view text = failure.what();
        throw DataError(std::string(text.substr(text.find(' ') + 1)));
    }

private:
    struct Container {
        bool isObject;
        Json::Members members;
        Json::Array elements;
    };

    bool Open(bool isObject) {
        if (mOpen.size() == kDeepestNesting) throw DataError("the data is nested too deeply");
        mOpen.push_back({isObject});
        return true;
    }

    bool Close() {
        // The container must leave the stack before Add runs, so that Add sees its parent on top,
        // or an empty stack for the outermost value.
        Container closed = std::move(mOpen.back());
        mOpen.pop_back();
        return closed.isObject ? Add(std::move(closed.members)) : Add(std::move(closed.elements));
    }

    bool Add(Json value) {
        if (mOpen.empty()) {
            mResult = std::move(value);
        } else if (mOpen.back().isObject) {
            mOpen.back().members.back().second = std::move(value);
        } else {
            mOpen.back().elements.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Container> mOpen;
    Json mResult;
};

nlohmann::ordered_json ToLibrary(const Json& value) {
    if (value.IsNull()) return nullptr;
    if (value.IsBool()) return value.AsBool();
    // Integers are tested before numbers, as IsNumber holds for both and a double would round
    // 9007199254740993 to 9007199254740992.
    if (value.IsInteger()) return value.AsInt64();
    if (value.IsNumber()) return value.AsDouble();
    if (value.IsString()) return value.AsString();
    if (value.IsArray()) {
        nlohmann::ordered_json::array_t elements;
        for (const Json& element : value.AsArray()) elements.push_back(ToLibrary(element));
        return elements;
    }
    nlohmann::ordered_json::object_t members;
    members.reserve(value.AsObject().size());
    // Appends directly, without the search for an equal name that the library's own insertion
    // makes for each member.
    for (const auto& [name, member] : value.AsObject()) members.emplace_back(name, ToLibrary(member));
    return members;
}

}  // namespace

Json Json::Parse(std::string_view text) {
    TreeBuilder builder;
    nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true,
                              /*ignore_comments=*/true);
    return builder.TakeResult();
}

std::string Json::ToText(int indent) const {
    // Invalid UTF-8 is written as the replacement character instead of throwing. The library
    // writes NaN and infinity as null.
    return ToLibrary(*this).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class T>
const T& Json::Expect(std::string_view kind) const {
    // Indexed by the variant's alternative, so the order must match that of mValue; integer and
    // double are both "a number". AsString on 5 reports "expected a text, found a number".
    static constexpr std::array kKinds = {"nothing", "a boolean", "a number", "a number",
                                          "a text",  "a list",    "an object"};
    if (const T* value = std::get_if<T>(&mValue)) return *value;
    throw DataError(fmt::format("expected {}, found {}", kind, kKinds[mValue.index()]));
}

bool Json::AsBool() const {
    return Expect<bool>("a boolean");
}

double Json::AsDouble() const {
    return IsInteger() ? static_cast<double>(std::get<int64_t>(mValue)) : Expect<double>("a number");
}

int32_t Json::AsInt() const {
    return ToInteger(AsDouble());
}

int64_t Json::AsInt64() const {
    // An integer is returned directly, since the way through double would lose digits beyond 2^53.
    return IsInteger() ? std::get<int64_t>(mValue) : ToInteger<int64_t>(AsDouble());
}

const std::string& Json::AsString() const {
    return Expect<std::string>("a text");
}

const Json::Array& Json::AsArray() const {
    static const Array kEmpty;
    return IsNull() ? kEmpty : Expect<Array>("a list");
}

const Json::Members& Json::AsObject() const {
    static const Members kEmpty;
    return IsNull() ? kEmpty : Expect<Members>("an object");
}

const Json& Json::operator[](std::string_view name) const {
    static const Json kNull;
    // Anything but an object reads as null, so lookups can be chained through absent members
    // without a check at each step.
    if (!IsObject()) return kNull;
    const auto found = std::ranges::find(AsObject(), name, &Members::value_type::first);
    return found == AsObject().end() ? kNull : found->second;
}

void Json::Set(std::string_view name, Json value) {
    // AsObject throws for other kinds before anything changes. Null passes as empty and becomes an
    // object here, which the std::get below needs.
    if (AsObject().empty()) mValue = Members();
    Members& members = std::get<Members>(mValue);
    const auto found = std::ranges::find(members, name, &Members::value_type::first);
    if (found == members.end()) {
        members.emplace_back(name, std::move(value));
    } else {
        found->second = std::move(value);
    }
}

void Json::Append(Json value) {
    if (AsArray().empty()) mValue = Array();
    std::get<Array>(mValue).push_back(std::move(value));
}

bool Json::operator==(const Json& other) const {
    // Kinds and member order count: 1 differs from 1.0, and two objects with the same members in
    // another order are unequal.
    return mValue == other.mValue;
}

}  // namespace ferro
