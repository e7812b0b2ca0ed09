// The half of Protocal that works on a script's stack.
#include "core/BLog.h"
#include "core/LuaScriptMgr.h"
#include "core/Paths.h"
#include "net/Protocal.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

constexpr int kFirstValuePosition = 2;

/// Narrow types keep the low bits of the 32-bit value, and unsigned ones wrap a negative number around.
template <class T>
T Truncate(double number) {
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(number);
    } else if constexpr (sizeof(T) < sizeof(int32_t)) {
        // Going through int32_t makes 300 become 44 and -1 become 255 in a uint8_t, where the
        // plain family would refuse both.
        return static_cast<T>(ToInteger<int32_t>(number));
    } else {
        // The sign picks the path: 3000000000 fits a uint32_t but no int32_t, so it converts
        // directly, while -1 goes through the signed type and becomes 4294967295.
        return number >= 0 ? ToInteger<T>(number) : static_cast<T>(ToInteger<std::make_signed_t<T>>(number));
    }
}

Bytes ReadFileToSend(std::string_view name) {
    const std::string path = Paths::GetWritablePath(name);
    // A folder or a missing file gives empty content, which WriteFileHelp sends as a size of 0.
    if (!std::filesystem::is_regular_file(path)) return {};
    // The size is checked before the file is loaded into memory. A file of exactly the maximum
    // passes here, but then fails in TakeToWrite because of the 4 bytes in front of it.
    if (std::filesystem::file_size(path) > Protocal::kMaxMessageSize) throw std::out_of_range(path + " is too large");
    std::optional<Bytes> content = ReadFile(path);
    if (!content) throw std::runtime_error("cannot read " + path);
    return std::move(*content);
}

}  // namespace

std::string_view Protocal::TextAt(lua_State* state, int position) {
    size_t size = 0;
    // Lua turns a number into a string in its stack slot, which is why the view can outlive this
    // call. The explicit size keeps zero bytes inside a text.
    const char* text = lua_tolstring(state, position, &size);
    return text ? std::string_view(text, size) : "";
}

int Protocal::WriteFMT(std::string_view format, lua_State* state) {
    // The format takes one slot; the maximum keeps an empty stack from giving -1, which would
    // become a huge unsigned count.
    const int valueCount = std::max(lua_gettop(state) - 1, 0);
    return WriteFields("WriteFMT", format, valueCount, [&](MessageFormat::Field field, size_t index) {
        const int position = kFirstValuePosition + static_cast<int>(index);
        switch (field.code) {
            case MessageFormat::kText: WriteString(state, position, field.textLength); break;
            case MessageFormat::kFile: WriteFileHelp(state, position); break;
            default: WriteNumber(field.code, state, position);
        }
    });
}

int Protocal::WriteNumber(char code, lua_State* state, int position) {
    MessageFormat::VisitNumberType(code, [&]<class T>(T) { Write(Truncate<T>(lua_tonumber(state, position))); });
    return 1;
}

bool Protocal::WriteString(lua_State* state, int position, int length) {
    const std::string_view text = TextAt(state, position);
    // The plain writer answers false for an empty text. This counts an empty string as written but
    // still reports nil or a table as a failure; the field is zero in each case.
    return WriteString(text, length) || (text.empty() && lua_isstring(state, position));
}

int Protocal::WriteFileHelp(lua_State* state, int position) {
    const std::string_view name = TextAt(state, position);
    if (name.empty()) return 1;
    const Bytes content = ReadFileToSend(name);
    const auto size = static_cast<uint32_t>(content.size());
    // Size and content are claimed together, so a file that does not fit leaves neither a size nor
    // a moved position behind.
    const std::span<uint8_t> field = TakeToWrite(sizeof size + size);
    BytesHelper::MoveToBytes(field, 0, size);
    std::ranges::copy(content, field.begin() + sizeof size);
    return 1;
}

void Protocal::LogWriteFailure(std::string_view operation, const std::exception& failure) {
    const std::string stack = LuaScriptMgr::InvokeLuaFunction<std::string>("traceback", "").value_or("");
    BLog::LogError("Protocal {2}  {3} error : {0} \n lua {1}", failure.what(), stack, g_write_msg_type, operation);
}

int Protocal::ReadFMT(std::string_view text, lua_State* state) {
    MessageFormat format(text);
    int count = 0;
    try {
        for (; const auto field = format.Peek(); format.Advance()) {
            // Each field pushes one value, and Lua requires free stack space before a push.
            if (!lua_checkstack(state, 1)) throw std::length_error("too many values for the script's stack");
            switch (field->code) {
                case MessageFormat::kText: count += ReadString(state, field->textLength); break;
                case MessageFormat::kFile: count += ReadFileHelp(state); break;
                default: count += ReadNumber(field->code, state);
            }
        }
    } catch (const std::exception& failure) {
        BLog::LogError("ReadFMT {0} ID {1}", failure.what(), g_read_msg_type);
    }
    // After a failure the values already pushed are still returned: if the third field fails, the
    // script gets two.
    return count;
}

int Protocal::ReadNumber(char code, lua_State* state) {
    MessageFormat::VisitNumberType(code, [&]<class T>(T) {
        const T value = Read<T>();
        if constexpr (std::is_same_v<T, int8_t>) m_reader_SByte = value;
        if constexpr (std::is_same_v<T, uint8_t>) m_reader_byte = value;
        if constexpr (std::is_same_v<T, int16_t>) m_reader_Int16 = value;
        if constexpr (std::is_same_v<T, uint16_t>) m_reader_UInt16 = value;
        // Scripts receive a double, so 64-bit integers beyond 2^53 can lose their low digits:
        // 9007199254740993 arrives as 9007199254740992.
        lua_pushnumber(state, static_cast<double>(value));
    });
    return 1;
}

int Protocal::ReadString(lua_State* state, int length) {
    const std::string_view field = AsText(TakeToRead(length));
    // Without a zero byte `find` gives npos, and the minimum then selects the whole field. The
    // read position has moved by the full length either way.
    lua_pushlstring(state, field.data(), std::min(field.find('\0'), field.size()));
    return 1;
}

int Protocal::ReadFileHelp(lua_State* state) {
    lua_pushstring(state, ReadFileHelp().c_str());
    return 1;
}

}  // namespace ferro
