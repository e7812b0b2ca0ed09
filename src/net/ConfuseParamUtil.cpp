/*
 * Turns a link's query into an enciphered JSON body, rewrites the link's path and log form, and
 * reads the enciphered reply. For a request, GetAddress and GetTsModel take the link apart,
 * ParseQuery and ToBodyText make the text, and Transform enciphers it; replies pass through the
 * same Transform the other way. The settings for key and vector are read at each use, and the
 * class keeps no state of its own.
 */
#include "net/ConfuseParamUtil.h"

#include <openssl/evp.h>

#include <ctime>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kBlockSize = 16;
constexpr std::string_view kHiddenValue = "***";

enum class Direction { Decipher = 0, Encipher = 1 };

std::string myKey() {
    return Settings::Get("keys.link_key").AsString("ferro-client-sample-link-key-256");
}

std::string myIV() {
    return Settings::Get("keys.link_iv").AsString("ferro-sample-iv0");
}

/// None when the input is no cipher text.
std::optional<Bytes> Transform(Direction direction, ByteView input, std::string_view key, std::string_view vector) {
    // OpenSSL gets bare pointers and reads 32 and 16 bytes whatever the strings hold, so the sizes
    // must be checked before.
    if (key.size() != kKeySize || vector.size() != kBlockSize) {
        throw DataError("the cipher needs a key of 32 bytes and an initialisation vector of 16");
    }
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so one extra block is enough: 5 bytes become 16, and 16 become
    // 32. The resize below cuts the buffer to what was written.
    Bytes output(input.size() + kBlockSize);
    int bodySize = 0, tailSize = 0;
    if (!EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, AsBytes(key).data(), AsBytes(vector).data(),
                           static_cast<int>(direction)) ||
        !EVP_CipherUpdate(context.get(), output.data(), &bodySize, input.data(), static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(context.get(), output.data() + bodySize, &tailSize)) {
        return std::nullopt;
    }
    output.resize(bodySize + tailSize);
    return output;
}

using Members = std::vector<std::pair<std::string_view, std::string_view>>;

// The members are views into the query, so the link's text must outlive them.
Members ParseQuery(std::string_view query) {
    Members members;
    if (query.empty()) return members;
    for (const std::string_view piece : Split(query, '&')) {
        const std::vector<std::string_view> halves = Split(piece, '=');
        if (halves.size() < 2) throw DataError(fmt::format("piece {} of the query has no \"=\"", members.size() + 1));
        members.emplace_back(halves[0], halves[1]);
    }
    return members;
}

/// Written member by member, since a key may occur twice.
std::string ToBodyText(std::string_view script, const Members& members, int32_t time) {
    // For the script "login" and the query "x=1" this gives
    // {"ts_module":"login","x":"1","request_time":"1700000000"}, with the time as a string.
    std::string text = "{\"ts_module\":" + Json(script).ToText();
    for (const auto& [key, value] : members) text += ',' + Json(key).ToText() + ':' + Json(value).ToText();
    return text + fmt::format(",\"request_time\":\"{}\"}}", time);
}

}  // namespace

bool ConfuseParamUtil::IsEnabled() {
    return ClientInfo::IsPrivateCfuLink && ClientInfo::IsTimeCfuLink;
}

Bytes ConfuseParamUtil::EncryptLinkParametersPost(std::string_view link) {
    if (link.empty()) return {};
    const std::string_view address = GetAddress(link);
    const std::string script = GetTsModel(address);
    // Taken once, so that the body and its log line show the same time.
    const int32_t time = GetCurrentTimeStamp();
    // Without a "?" the address is the whole link, and one past it would make substr throw. The
    // min turns that case into an empty query.
    Members members = ParseQuery(link.substr(std::min(address.size() + 1, link.size())));
    // Must be built before the loop below overwrites the values, or the masked ones would be sent.
    const std::string text = ToBodyText(script, members, time);
    if (!members.empty()) {
        // The log is uploaded, so it must not show what the cipher hides.
        for (auto& [key, value] : members) value = kHiddenValue;
        BLog::Log("Link parameters -->{0}", ToBodyText(script, members, time));
    }
    return AESEncrypt(text, myKey(), myIV());
}

std::string ConfuseParamUtil::HideQueryValues(std::string_view link) {
    const std::string_view address = GetAddress(link);
    if (address.size() == link.size()) return std::string(link);
    std::string hidden(address);
    char separator = '?';
    for (const std::string_view piece : Split(link.substr(address.size() + 1), '&')) {
        // Yields "?" for the first piece and "&" from then on. A piece without "=" is masked
        // whole, so "h?a=1&b" becomes "h?a=***&***".
        hidden += std::exchange(separator, '&');
        const size_t equals = piece.find('=');
        hidden += equals == piece.npos ? std::string(kHiddenValue)
                                       : fmt::format("{}={}", piece.substr(0, equals), kHiddenValue);
    }
    return hidden;
}

std::string ConfuseParamUtil::ReplaceLinkInterfaceName(std::string_view link) {
    constexpr std::string_view kSchemeEnd = "://";
    const std::string_view address = GetAddress(link);
    const std::string script = GetTsModel(address);
    const size_t scheme = address.find(kSchemeEnd);
    const size_t path = address.find('/', scheme == address.npos ? 0 : scheme + kSchemeEnd.size());
    if (script.empty() || path == address.npos) return std::string(link);
    return fmt::format("{}{}{}", address.substr(0, path),
                       ReplaceAll(address.substr(path), script, ClientInfo::Egateway), link.substr(address.size()));
}

std::string ConfuseParamUtil::GetResultFromBinaryEncryptData(ByteView reply) {
    // First, because cipher bytes can spell "warn" by chance.
    const std::optional<Bytes> plain = Transform(Direction::Decipher, reply, myKey(), myIV());
    // Bytes that decipher by chance seldom form valid UTF-8, so this check lets a complaint sent
    // in clear reach the search below.
    if (plain && IsValidUtf8(AsText(*plain))) return std::string(AsText(*plain));

    std::string clear = ToLower(ToUtf8(ToUtf32(AsText(reply))));
    if (clear.find("error") == clear.npos && clear.find("warn") == clear.npos) {
        // Neither readable nor a complaint. If the first attempt failed, this one throws
        // DataError; if it gave invalid UTF-8, the text is returned after a conversion to UTF-32
        // and back.
        return AESDecrypt(reply, myKey(), myIV());
    }
    BLog::LogError("ConfuseParamUtil decryption error:{0}", clear);
    return clear;
}

std::string ConfuseParamUtil::GetTsModel(std::string_view address) {
    return ReplaceAll(Split(address, '/').back(), ".php", "");
}

int32_t ConfuseParamUtil::GetCurrentTimeStamp() {
    return static_cast<int32_t>(std::time(nullptr));
}

Bytes ConfuseParamUtil::AESEncrypt(std::string_view text, std::string_view key, std::string_view vector) {
    // An empty result makes value() throw std::bad_optional_access, whereas a key or vector of the
    // wrong size has already thrown DataError.
    return Transform(Direction::Encipher, AsBytes(text), key, vector).value();
}

std::string ConfuseParamUtil::AESDecrypt(ByteView data, std::string_view key, std::string_view vector) {
    const std::optional<Bytes> plain = Transform(Direction::Decipher, data, key, vector);
    if (!plain) throw DataError("the reply is no valid cipher text");
    return ToUtf8(ToUtf32(AsText(*plain)));
}

}  // namespace ferro
