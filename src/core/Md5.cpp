/*
 * Computes an MD5 digest through OpenSSL: the constructor starts it, Add feeds it and Finish turns
 * its 16 bytes into text.
 */
#include "core/Md5.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace ferro {

Md5::Md5() : mContext(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!mContext || !EVP_DigestInit_ex(mContext.get(), EVP_md5(), nullptr)) {
        throw std::runtime_error("MD5 is not available");
    }
}

void Md5::Add(ByteView piece) {
    EVP_DigestUpdate(mContext.get(), piece.data(), piece.size());
}

std::string Md5::Finish() {
    std::array<uint8_t, 16> digest{};
    EVP_DigestFinal_ex(mContext.get(), digest.data(), nullptr);
    // Padding each byte to two digits keeps the length fixed: 10 gives "0a".
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

}  // namespace ferro
