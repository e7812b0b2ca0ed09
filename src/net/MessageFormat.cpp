#include "net/MessageFormat.h"

#include <charconv>
#include <climits>
#include <stdexcept>

#include "core/BLog.h"

namespace ferro {

std::optional<MessageFormat::Field> MessageFormat::Peek() {
    if (mPosition == mFormat.size()) return std::nullopt;
    const char code = mFormat[mPosition];
    mFieldEnd = mPosition + 1;
    if (code != kText) {
        bool isCode = code == kFile;
        VisitNumberType(code, [&](auto) { isCode = true; });
        return isCode ? std::optional(Field{code, 0}) : std::nullopt;
    }

    if (mFieldEnd == mFormat.size()) throw std::invalid_argument("the format ends in an s without a length");
    if (mFormat[mFieldEnd] < '0' || mFormat[mFieldEnd] > '9') {
        BLog::Log("ERROR: pwrite_fmt param s has error format");
        mPosition = 0;
        return std::nullopt;
    }
    int length = INT_MAX;  // Stays when the digits are too many, and then fits no buffer.
    mFieldEnd = std::from_chars(&mFormat[mFieldEnd], mFormat.data() + mFormat.size(), length).ptr - mFormat.data();
    return Field{code, length};
}

}  // namespace ferro
