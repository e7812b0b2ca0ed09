/*
 * Builds one outgoing message and decodes the last received one, both in fixed buffers held as
 * static state. WriteBegin clears the old message and writes the type, the writers append fields,
 * and Send passes the result to NetManager. On the other side SetReadMessage fills the read buffer
 * and the readers consume it. Each field is claimed through Take, which checks the bounds before
 * it moves the position; a field that does not fit throws, and WriteFmt logs that instead of
 * passing it on.
 */
#include "net/Protocal.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/BLog.h"
#include "core/FileHelperEx.h"
#include "core/Paths.h"
#include "net/NetManager.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"

namespace ferro {
namespace {

/// Scripts can set the positions to anything, so each use checks them.
std::span<uint8_t> Take(Protocal::Buffer& buffer, int32_t& position, int64_t size) {
    // The sum is computed in 64 bits, so a large size cannot wrap around. At position 131070 a
    // field of 4 bytes would end at 131074 and throws before the position moves.
    if (position < 0 || size < 0 || position + size > Protocal::kMaxMessageSize) {
        throw std::out_of_range(fmt::format("a field of {} bytes at {} does not fit the buffer", size, position));
    }
    const std::span<uint8_t> field = std::span(buffer.elements).subspan(position, size);
    position += static_cast<int32_t>(size);
    return field;
}

void ZeroWrittenBytes() {
    // A script may have changed the position, so it is clamped before it serves as a count.
    std::fill_n(Protocal::g_write_msg.elements.begin(),
                std::clamp(Protocal::g_cur_write_length, 0, Protocal::kMaxMessageSize), 0);
}

double ToNumber(const Protocal::Value& value) {
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    if (std::holds_alternative<std::monostate>(value)) return 0;
    const auto* text = std::get_if<std::string_view>(&value);
    // An OtherValue leaves `text` null and so reaches the throw below, like a text that does not
    // parse.
    if (const auto parsed = text ? ParseDouble(*text) : std::nullopt) return *parsed;
    throw std::invalid_argument("the value is no number");
}

template <class T>
T RoundToFit(double number) {
    if constexpr (std::is_integral_v<T>) {
        number = std::nearbyint(number);
        // The end is 128 for int8_t and 256 for uint8_t. A power of two is exact as a double,
        // while the largest int64_t would round up to 2^63 and let that value pass a `<=` test.
        // The negated condition also rejects NaN.
        const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (!(number >= static_cast<double>(std::numeric_limits<T>::min()) && number < end)) {
            throw std::out_of_range(fmt::format("{} does not fit its field", number));
        }
    }
    return static_cast<T>(number);
}

void WriteText(const Protocal::Value& value, int length) {
    if (std::holds_alternative<Protocal::OtherValue>(value)) throw std::invalid_argument("the value is no text");
    if (const auto* number = std::get_if<double>(&value)) {
        Protocal::WriteString(fmt::to_string(*number), length);
    } else if (const auto* flag = std::get_if<bool>(&value)) {
        Protocal::WriteString(*flag ? "True" : "False", length);
    } else {
        const auto* text = std::get_if<std::string_view>(&value);
        // A nil becomes an empty text, so its field still takes `length` bytes, all zero.
        Protocal::WriteString(text ? *text : "", length);
    }
}

std::filesystem::path WritablePath(std::string_view path) {
    const std::string result = Paths::GetWritablePath(path);
    if (result.empty()) throw std::runtime_error("there is no writable area");
    return result;
}

/// Named after the time in microseconds, or the next number that is free.
std::filesystem::path NewSaveFilePath() {
    const std::filesystem::path folder = Protocal::g_cur_savefile_path.empty()
                                             ? WritablePath("/")
                                             : std::filesystem::path(Protocal::g_cur_savefile_path);
    for (auto number = ToInteger<int64_t>(Time::GetRealTime() * 1e6f);; ++number) {
        std::filesystem::path path = folder / fmt::format("file_{}.{}", number, Protocal::g_cur_savefile_format);
        if (!std::filesystem::exists(path)) return path;
    }
}

}  // namespace

std::span<uint8_t> Protocal::TakeToWrite(int64_t size) {
    return Take(g_write_msg, g_cur_write_length, size);
}

ByteView Protocal::TakeToRead(int64_t size) {
    return Take(g_read_msg, g_read_msg_length, size);
}

int Protocal::WriteBegin(uint32_t msgType) {
    // This relies on the old write position, so it must come before the reset. The type then lies
    // at offset 0 and the first field at offset 4.
    ZeroWrittenBytes();
    g_write_msg_type = msgType;
    g_read_msg_type = static_cast<int32_t>(msgType);
    g_cur_write_length = 0;
    Write(msgType);
    return 0;
}

int Protocal::Send(uint32_t netId) {
    NetManager::GetInstance().Send(netId, g_write_msg.elements, g_cur_write_length);
    ZeroWrittenBytes();
    return 0;
}

bool Protocal::SetReadMessage(ByteView message) {
    if (message.size() > kMaxMessageSize) return false;
    // A script can hand in the buffer itself.
    if (!message.empty()) std::memmove(g_read_msg.elements.data(), message.data(), message.size());
    const auto end = g_read_msg.elements.begin() + std::ssize(message);
    // Only the tail of a longer predecessor needs clearing: after a message of 100 bytes, one of
    // 60 zeroes bytes 60 to 99.
    if (mReadMessageSize > message.size()) std::fill_n(end, mReadMessageSize - message.size(), 0);
    mReadMessageSize = message.size();
    return true;
}

void Protocal::SetFileSavePath(std::string_view path) {
    const std::filesystem::path folder = WritablePath(path);
    std::filesystem::create_directories(folder);
    g_cur_savefile_path = folder;
}

int Protocal::WriteFmt(std::string_view format, std::span<const Value> values) {
    // A failing value ends the writing, but the fields before it stay in the message. The answer
    // is then the format position of the field that failed.
    return WriteFields("WriteFmt", format, values.size(), [&](MessageFormat::Field field, size_t index) {
        if (field.code == MessageFormat::kText) WriteText(values[index], field.textLength);
        MessageFormat::VisitNumberType(field.code, [&]<class T>(T) { Write(RoundToFit<T>(ToNumber(values[index]))); });
    });
}

bool Protocal::WriteString(std::string_view text, int length) {
    // Taking the field first moves the position by `length` even if the text is refused, so later
    // fields keep their offsets. A text of exactly `length` bytes is stored without a closing
    // zero.
    const std::span<uint8_t> field = TakeToWrite(length);
    std::ranges::fill(field, 0);
    if (text.empty() || text.size() > field.size()) return false;
    std::memcpy(field.data(), text.data(), text.size());
    return true;
}

std::string_view Protocal::ReadString(int length) {
    struct Repaired : std::string {};
    const std::string_view text = AsText(TakeToRead(length));
    if (IsValidUtf8(text)) return text;
    // The repaired copy must outlive the call. The local type gives it an Immortal object of its
    // own, which the next repair overwrites.
    return Immortal<Repaired>().assign(ToUtf8(ToUtf32(text)));
}

std::string Protocal::ReadFileHelp() {
    const int32_t start = g_read_msg_length;
    const uint32_t size = Read<uint32_t>();
    // TakeToRead checks only the buffer, so the end of the message is tested here. In a message of
    // 20 bytes with this field at 8, a size of 10 gives 12 + 10 = 22, and the position returns to
    // 8.
    if (g_read_msg_length + size_t{size} > mReadMessageSize) {
        g_read_msg_length = start;
        throw std::out_of_range(fmt::format("a file of {} bytes runs past the end of the message", size));
    }
    const ByteView content = TakeToRead(size);
    const std::filesystem::path path = NewSaveFilePath();
    if (!FileHelperEx::WriteFile(content, path.native())) throw std::runtime_error("cannot save " + path.native());
    return path.filename();
}

}  // namespace ferro
