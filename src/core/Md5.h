#pragma once

#include <memory>
#include <string>

#include "platform/engine/base/Bytes.h"

struct evp_md_ctx_st;

namespace ferro {

/// The MD5 digest of data that arrives piece by piece.
class Md5 {
public:
    /// Throws std::runtime_error where the system's policy forbids MD5.
    Md5();

    void Add(ByteView piece);
    /// 32 lower-case hexadecimal digits. Nothing may be added afterwards.
    std::string Finish();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> mContext;
};

}  // namespace ferro
