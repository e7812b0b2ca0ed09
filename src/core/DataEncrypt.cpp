#include "core/DataEncrypt.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/BLog.h"
#include "core/TextEncrypt.h"
#include "platform/engine/content/Bundle.h"

namespace ferro {
namespace {

static_assert(std::endian::native == std::endian::little, "words are copied as they lie in memory");

constexpr uint32_t kMarker = 8888;
constexpr size_t kShortestMarked = 8;
constexpr int kLengthOffset = 8;
constexpr size_t kHeaderSize = 12;

constexpr size_t kTableRows = 5;
constexpr size_t kRowLength = 256;
constexpr size_t kCipherRow = 4;
using CryptTable = std::array<std::array<uint32_t, kRowLength>, kTableRows>;

CryptTable BuildCryptTable() {
    uint32_t state = 0x00100001;
    const auto nextHalf = [&] {
        state = (state * 125 + 3) % 0x2AAAAB;
        return state & 0xFFFF;
    };
    CryptTable table{};
    for (size_t column = 0; column < kRowLength; ++column) {
        for (auto& row : table) {
            const uint32_t high = nextHalf();
            row[column] = high << 16 | nextHalf();
        }
    }
    return table;
}

const CryptTable& GetCryptTable() {
    static const CryptTable table = BuildCryptTable();
    return table;
}

enum class Direction { Encipher, Decipher };

void TransformWords(std::span<uint8_t> data, uint32_t key, Direction direction) {
    const auto& row = GetCryptTable()[kCipherRow];
    uint32_t chain = 0xEEEEEEEE;
    for (; data.size() >= sizeof(uint32_t); data = data.subspan(sizeof(uint32_t))) {
        uint32_t input = 0;
        std::memcpy(&input, data.data(), sizeof input);
        chain += row[key & 0xFF];
        const uint32_t output = input ^ (key + chain);
        std::memcpy(data.data(), &output, sizeof output);
        key = ((~key << 21) + 0x11111111) | key >> 11;
        chain = (direction == Direction::Encipher ? input : output) + chain * 33 + 3;
    }
}

/// The plain length in a marked header, where a buffer of `size` bytes can hold that much.
std::optional<size_t> PlainLength(ByteView header, size_t size) {
    if (size <= kShortestMarked || !DataEncrypt::IsBufferEncrypt(header)) return std::nullopt;
    if (size >= kHeaderSize) {
        const size_t length = DataEncrypt::ToUInt32(header, kLengthOffset);
        if (length <= size - kHeaderSize) return length;
    }
    BLog::LogWarning("A cipher buffer of {0} bytes is shorter than its header says", size);
    return std::nullopt;
}

}  // namespace

void DataEncrypt::InitCryptTable() {
    GetCryptTable();
}

void DataEncrypt::EncryptHashTableData(std::span<uint8_t> data, uint32_t seed) {
    TransformWords(data, seed, Direction::Encipher);
}

void DataEncrypt::DecryptHashTableData(std::span<uint8_t> data, uint32_t seed) {
    TransformWords(data, seed, Direction::Decipher);
}

bool DataEncrypt::IsBufferEncrypt(ByteView buffer) {
    return buffer.size() >= kShortestMarked && ToUInt32(buffer, 0) == kMarker;
}

bool DataEncrypt::LoadEncryptBufferFromMemory(Bytes& buffer) {
    if (!TextEncrypt::Enabled) return false;
    const std::optional<size_t> length = PlainLength(buffer, buffer.size());
    if (!length) return false;

    BLog::Log("size {0}  fileBuffer.length={1}", *length, buffer.size());
    buffer.erase(buffer.begin(), buffer.begin() + kHeaderSize);
    buffer.resize(*length);
    DecryptHashTableData(buffer, TextEncrypt::Key);
    return true;
}

bool DataEncrypt::LoadEncryptBufferByPath(const std::string& path, Bytes& buffer) {
    if (!TextEncrypt::Enabled) return false;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return false;
    if (size > std::numeric_limits<int32_t>::max()) {
        BLog::LogError("LoadFromFile: Assetbundle File is too large  {0}ll!!", path);
        return false;
    }

    std::ifstream file(path, std::ios::binary);
    std::array<uint8_t, kHeaderSize> header{};
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    const std::optional<size_t> length = PlainLength(header, size);
    if (!length) return false;

    Bytes data(*length);
    if (!file.read(reinterpret_cast<char*>(data.data()), std::ssize(data))) return false;
    DecryptHashTableData(data, TextEncrypt::Key);
    buffer = std::move(data);
    return true;
}

Ref<Bundle> DataEncrypt::LoadBundleFromEncryptFile(const std::string& path) {
    Bytes plain;
    return LoadEncryptBufferByPath(path, plain) ? Bundle::FromMemory(std::move(plain), path) : Bundle::FromFile(path);
}

std::shared_ptr<BundleRequest> DataEncrypt::LoadBundleFromEncryptFileAsync(const std::string& path) {
    Bytes plain;
    return LoadEncryptBufferByPath(path, plain) ? Bundle::FromMemoryAsync(std::move(plain), path)
                                                : Bundle::FromFileAsync(path);
}

uint32_t DataEncrypt::ToUInt32(ByteView buffer, int startIndex) {
    uint32_t value = 0;
    if (buffer.data() == nullptr) {
        BLog::LogWarning("ToUInt32 value is null");
    } else if (startIndex < 0 || startIndex >= std::ssize(buffer)) {
        BLog::LogWarning("ToUInt32 startIndex is bigger than value length");
    } else if (buffer.size() - startIndex < sizeof value) {
        BLog::LogWarning("ToUInt32 tartIndex is bigger than 4");
    } else {
        std::memcpy(&value, &buffer[startIndex], sizeof value);
    }
    return value;
}

std::array<uint8_t, 4> DataEncrypt::GetBytes(uint32_t value) {
    return std::bit_cast<std::array<uint8_t, 4>>(value);
}

}  // namespace ferro
