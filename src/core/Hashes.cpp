#include "core/Hashes.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "core/BLog.h"
#include "core/Md5.h"
#include "core/WebGL_Confing.h"

namespace ferro {
namespace {

constexpr size_t kChunkSize = 64 * 1024;

/// `operation` begins the text of a failure.
[[noreturn]] void Fail(std::string_view operation, std::string_view reason) {
    throw std::runtime_error(fmt::format("{}() fail, error:{}", operation, reason));
}

std::string DigestOf(std::istream& stream, std::string_view operation) {
    Md5 md5;
    std::string chunk(kChunkSize, '\0');
    while (stream.read(chunk.data(), kChunkSize).gcount() > 0) md5.Add(AsBytes(chunk).first(stream.gcount()));
    if (!stream.eof()) Fail(operation, "the input cannot be read");
    return md5.Finish();
}

}  // namespace

std::string Hashes::Md5file(const std::string& path) {
    if (WebGL_Confing::IsWebglRuntime) {
        BLog::LogError("webgl环境兼容提示：Md5file");
        return {};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) Fail("md5file", fmt::format("{}: {}", path, std::generic_category().message(errno)));
    return DigestOf(file, "md5file");
}

std::string Hashes::MD5Buffer(ByteView buffer) {
    Md5 md5;
    md5.Add(buffer);
    return md5.Finish();
}

std::string Hashes::MD5BufferInThread(ByteView buffer, std::string& builder) {
    return builder = MD5Buffer(buffer);
}

std::string Hashes::MD5Stream(std::istream& stream) {
    return DigestOf(stream, "MD5Stream");
}

}  // namespace ferro
