#pragma once

#include <string>
#include <string_view>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// Moves a request's parameters out of its URL into an enciphered body, and deciphers the reply (docs/protocols.md).
/// The key and the initialisation vector are the settings "keys.link_key" and "keys.link_iv". Failures throw DataError.
class ConfuseParamUtil {
public:
    /// Whether the configuration asks for obfuscated requests.
    static bool IsEnabled();

    /// The body that carries the link's query; empty for an empty link. Fails for a query piece without "=".
    static Bytes EncryptLinkParametersPost(std::string_view link);
    /// Puts the gateway's name in place of the script's, throughout the path.
    static std::string ReplaceLinkInterfaceName(std::string_view link);
    /// The reply's text. A complaint that the server sent in clear is logged and answered in lower case.
    static std::string GetResultFromBinaryEncryptData(ByteView reply);

    /// The part before the first "?".
    static std::string_view GetAddress(std::string_view link) { return link.substr(0, link.find('?')); }
    /// The link for the log: each value of its query, which the cipher would hide, becomes "***".
    static std::string HideQueryValues(std::string_view link);
    /// The script's name: the last segment, without ".php".
    static std::string GetTsModel(std::string_view address);
    static int32_t GetCurrentTimeStamp();

    /// AES-256 in CBC mode with PKCS#7 padding: a key of 32 bytes and a vector of 16.
    static Bytes AESEncrypt(std::string_view text, std::string_view key, std::string_view vector);
    static std::string AESDecrypt(ByteView data, std::string_view key, std::string_view vector);
};

}  // namespace ferro
