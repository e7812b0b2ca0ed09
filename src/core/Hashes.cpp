#include "core/Hashes.h"

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <memory>
#include <system_error>

#include "core/BLog.h"
#include "core/WebGL_Confing.h"

namespace ferro {
namespace {

constexpr size_t kChunkSize = 64 * 1024;

class Md5 {
public:
    /// `operation` begins the text of a failure.
    explicit Md5(std::string_view operation) : mOperation(operation) {
        if (!mContext || !EVP_DigestInit_ex(mContext.get(), EVP_md5(), nullptr)) Fail("MD5 is not available");
    }

    std::string Of(ByteView bytes) {
        EVP_DigestUpdate(mContext.get(), bytes.data(), bytes.size());
        return Finish();
    }

    std::string Of(std::istream& stream) {
        std::vector<char> chunk(kChunkSize);
        while (stream.read(chunk.data(), kChunkSize).gcount() > 0) {
            EVP_DigestUpdate(mContext.get(), chunk.data(), stream.gcount());
        }
        if (!stream.eof()) Fail("the input cannot be read");
        return Finish();
    }

    [[noreturn]] void Fail(std::string_view reason) const {
        throw std::runtime_error(fmt::format("{}() fail, error:{}", mOperation, reason));
    }

private:
    std::string Finish() {
        std::array<uint8_t, 16> digest{};
        EVP_DigestFinal_ex(mContext.get(), digest.data(), nullptr);
        return fmt::format("{:02x}", fmt::join(digest, ""));
    }

    std::string_view mOperation;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> mContext{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

}  // namespace

std::string Hashes::Md5file(const std::string& path) {
    if (WebGL_Confing::IsWebglRuntime) {
        BLog::LogError("webgl环境兼容提示：Md5file");
        return {};
    }
    Md5 md5("md5file");
    std::ifstream file(path, std::ios::binary);
    if (!file) md5.Fail(fmt::format("{}: {}", path, std::generic_category().message(errno)));
    return md5.Of(file);
}

std::string Hashes::MD5Buffer(ByteView buffer) {
    return Md5("MD5Buffer").Of(buffer);
}

std::string Hashes::MD5BufferInThread(ByteView buffer, std::string& builder) {
    return builder = Md5("MD5BufferInThread").Of(buffer);
}

std::string Hashes::MD5Stream(std::istream& stream) {
    return Md5("MD5Stream").Of(stream);
}

}  // namespace ferro
