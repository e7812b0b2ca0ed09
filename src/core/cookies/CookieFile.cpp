#include "core/cookies/CookieFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/DataDeflate.h"
#include "core/DataEncrypt.h"
#include "core/TReadStream.h"
#include "platform/engine/base/Settings.h"

namespace ferro {
namespace {

constexpr int64_t kDefaultSeed = 0x5D3A91C7;

struct CookieHeader {
    int32_t fourcc = Define::WINCLIENT_COOKIE_FILE;
    int32_t version = Define::COOKIE_FILE_VERSION;
    int32_t raw_file_size = 0;
};

}  // namespace

uint32_t Define::CFGFILE_SEED() {
    return static_cast<uint32_t>(Settings::Get("keys.cookie_seed").AsInt64(kDefaultSeed, 0, UINT32_MAX));
}

Bytes CookieFile::Encode(std::string_view text) {
    if (!std::in_range<int32_t>(text.size())) throw DataError("the table is too large");
    Bytes content(sizeof(CookieHeader) + DataConvert::DeflateBound(text.size()));
    const uint32_t compressed = DataConvert::Deflate(std::span(content).subspan(sizeof(CookieHeader)), AsBytes(text));
    if (compressed == DataConvert::kFailed) throw DataError("the table cannot be compressed");

    content.resize(sizeof(CookieHeader) + std::max<size_t>(compressed, text.size()));
    const CookieHeader header{.raw_file_size = static_cast<int32_t>(text.size())};
    std::memcpy(content.data(), &header, sizeof header);
    DataEncrypt::EncryptHashTableData(std::span(content).subspan(sizeof header), Define::CFGFILE_SEED());
    return content;
}

std::string CookieFile::Decode(Bytes content, uint32_t seed) {
    const auto header = StructOperateHelper::ByteToStruct<CookieHeader>(content);
    if (!header) throw DataError("cookie file size is less than CookieHeader's length  ");
    if (header->fourcc != Define::WINCLIENT_COOKIE_FILE) throw DataError("CookieFile Format Error!");
    if (header->version != Define::COOKIE_FILE_VERSION) throw DataError("CookieFile Need Update!");
    const std::span<uint8_t> body = std::span(content).subspan(sizeof(CookieHeader));
    if (header->raw_file_size < 0 || header->raw_file_size > std::ssize(body)) {
        throw DataError("Read cfg buffer error 2");
    }

    DataEncrypt::DecryptHashTableData(body, seed);
    Bytes text(header->raw_file_size);
    if (DataDeflate::Inflate(body, text) < 0) throw DataError("cookie DataDeflate.Inflate failed");
    return std::string(AsText(text));
}

}  // namespace ferro
