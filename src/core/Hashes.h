#pragma once

#include <iosfwd>
#include <string>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// MD5 digests as 32 lower-case hexadecimal digits; a base of `Util`. They may be used from any thread, and throw
/// std::runtime_error when the input cannot be read.
struct Hashes {
    /// Empty, with an error, in the browser variant.
    static std::string Md5file(const std::string& path);
    static std::string MD5Buffer(ByteView buffer);
    /// Also leaves the digest in `builder`.
    static std::string MD5BufferInThread(ByteView buffer, std::string& builder);
    /// From the stream's position to its end.
    static std::string MD5Stream(std::istream& stream);
};

}  // namespace ferro
