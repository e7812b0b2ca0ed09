#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "net/BytesHelper.h"
#include "net/MessageFormat.h"
#include "platform/binding/LuaArray.h"

namespace ferro {

/// The codec of game-server messages: a 32-bit type, then fields laid out by a format string (docs/protocols.md).
/// It builds one outgoing message at a time and holds the last received one. Main thread only.
///
/// Fields go through one of two families: plain values, or the stack of a script. The format operations log a failure
/// and stop; the single readers and writers throw, and then move nothing.
class Protocal {
public:
    static constexpr int kMaxMessageSize = 131072;
    /// Scripts see a buffer itself, not a copy. Its size never changes.
    using Buffer = ArrayOf<uint8_t>;

    /// The received message, with zeros behind it.
    static inline Buffer g_read_msg{Bytes(kMaxMessageSize)};
    /// Also set by WriteBegin.
    static inline int32_t g_read_msg_type = 0;
    /// The read position.
    static inline int32_t g_read_msg_length = 0;

    static inline Buffer g_write_msg{Bytes(kMaxMessageSize)};
    static inline uint32_t g_write_msg_type = 0;
    /// The write position, and so the length of the message being built.
    static inline int32_t g_cur_write_length = 0;

    /// Where received files are saved, the writable area if empty, and their extension.
    static inline std::string g_cur_savefile_path;
    static inline std::string g_cur_savefile_format = "tmp";

    /// The last value of each type that was read onto a script's stack.
    static inline int8_t m_reader_SByte = 0;
    static inline uint8_t m_reader_byte = 0;
    static inline int16_t m_reader_Int16 = 0;
    static inline uint16_t m_reader_UInt16 = 0;

    /// Kept for the scripts; the codec does not use them.
    static inline int32_t g_cur_read_length = 0;
    static inline int32_t g_write_msg_length = 0;
    static inline int32_t g_gs_id = 0;

    static int WriteBegin(uint32_t msgType);
    /// Sends the message and zeroes it; the write position stays.
    static int Send(uint32_t netId);

    /// Puts a message into the read buffer. False, and nothing changes, when it is too long.
    static bool SetReadMessage(ByteView message);

    /// `path` lies in the writable area; the folder is created.
    static void SetFileSavePath(std::string_view path);
    static void SetFileSaveFormate(std::string_view extension) { g_cur_savefile_format = extension; }

    // The plain family.

    /// Stands for a value that is neither a number nor a text.
    struct OtherValue {};
    using Value = std::variant<std::monostate, bool, double, std::string_view, OtherValue>;

    /// Numbers round half to even and must fit their field; `F` takes its value and writes nothing.
    /// Answers the position reached in the format.
    static int WriteFmt(std::string_view format, std::span<const Value> values);
    static int WriteChar(int8_t value) { return Write(value); }
    static int WriteUchar(uint8_t value) { return Write(value); }
    static int WriteShort(int16_t value) { return Write(value); }
    static int WriteUshort(uint16_t value) { return Write(value); }
    static int WriteInt(int32_t value) { return Write(value); }
    static int WriteUint(uint32_t value) { return Write(value); }
    static int WriteLong(int64_t value) { return Write(value); }
    static int WriteUlong(uint64_t value) { return Write(value); }
    static int WriteFloat(float value) { return Write(value); }
    static int WriteDouble(double value) { return Write(value); }
    /// Fills a field of `length` bytes. False when it stays zero, as it does for a text that is too long.
    static bool WriteString(std::string_view text, int length);

    static int8_t ReadChar() { return Read<int8_t>(); }
    static uint8_t ReadUchar() { return Read<uint8_t>(); }
    static int16_t ReadShort() { return Read<int16_t>(); }
    static uint16_t ReadUshort() { return Read<uint16_t>(); }
    static int32_t ReadInt() { return Read<int32_t>(); }
    static uint32_t ReadUint() { return Read<uint32_t>(); }
    static int64_t ReadLong() { return Read<int64_t>(); }
    static uint64_t ReadUlong() { return Read<uint64_t>(); }
    static float ReadFloat() { return Read<float>(); }
    static double ReadDouble() { return Read<double>(); }
    /// The whole field as valid UTF-8, padding included. It lasts until the next call or message.
    static std::string_view ReadString(int length);
    /// Saves a file field and answers the file's name.
    static std::string ReadFileHelp();

    // The script-stack family. Numbers are cut towards zero, and what is no number counts as 0.

    /// Empty for what is neither a text nor a number. It lasts while the value stays on the stack.
    static std::string_view TextAt(lua_State* state, int position);

    /// Takes its values from stack position 2 on. Answers the position reached in the format.
    static int WriteFMT(std::string_view format, lua_State* state);
    static int WriteNumber(char code, lua_State* state, int position);
    static bool WriteString(lua_State* state, int position, int length);
    /// Writes the file of the writable area that the value names; a missing file is written as an empty one.
    static int WriteFileHelp(lua_State* state, int position);

    /// These push what they read and answer how many values that was. Text ends at its first zero byte.
    static int ReadFMT(std::string_view format, lua_State* state);
    static int ReadNumber(char code, lua_State* state);
    static int ReadString(lua_State* state, int length);
    static int ReadFileHelp(lua_State* state);

private:
    /// The next `size` bytes of a buffer; its position moves behind them.
    static std::span<uint8_t> TakeToWrite(int64_t size);
    static ByteView TakeToRead(int64_t size);

    template <class T>
    static int Write(T value) {
        BytesHelper::MoveToBytes(TakeToWrite(sizeof value), 0, value);
        return 1;
    }

    template <class T>
    static T Read() {
        T value;
        std::memcpy(&value, TakeToRead(sizeof value).data(), sizeof value);
        return value;
    }

    /// Calls `write` with each field and the index of its value, until either runs out.
    template <class FieldWriter>
    static int WriteFields(std::string_view operation, std::string_view text, size_t valueCount, FieldWriter write) {
        MessageFormat format(text);
        try {
            for (size_t index = 0; index < valueCount; ++index, format.Advance()) {
                const auto field = format.Peek();
                if (!field) break;
                write(*field, index);
            }
        } catch (const std::exception& failure) {
            LogWriteFailure(operation, failure);
        }
        return format.GetPosition();
    }

    static void LogWriteFailure(std::string_view operation, const std::exception& failure);

    static inline size_t mReadMessageSize = 0;
};

}  // namespace ferro
