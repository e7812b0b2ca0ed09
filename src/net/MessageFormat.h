#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ferro {

/// Walks the codes of a message's format string, such as "ihs8".
class MessageFormat {
public:
    static constexpr char kText = 's';
    static constexpr char kFile = 'F';

    struct Field {
        char code;
        int textLength;
    };

    explicit MessageFormat(std::string_view format) : mFormat(format) {}

    /// The field at the position. None at the end, at a character that is no code, and at an `s` before something
    /// other than a digit, which is logged and takes the position back to 0. Throws for an `s` at the very end.
    std::optional<Field> Peek();
    /// Moves behind the field that Peek gave.
    void Advance() { mPosition = mFieldEnd; }
    int GetPosition() const { return static_cast<int>(mPosition); }

    /// Calls `visit` with a zero of the type that a number code stands for.
    template <class Visitor>
    static void VisitNumberType(char code, Visitor&& visit) {
        switch (code) {
            case 'c': return visit(int8_t{});
            case 'C': return visit(uint8_t{});
            case 'h': return visit(int16_t{});
            case 'H': return visit(uint16_t{});
            case 'i': return visit(int32_t{});
            case 'I': return visit(uint32_t{});
            case 'l': return visit(int64_t{});
            case 'L': return visit(uint64_t{});
            case 'f': return visit(float{});
            case 'd': return visit(double{});
            default: return;
        }
    }

private:
    std::string_view mFormat;
    size_t mPosition = 0;
    size_t mFieldEnd = 0;
};

}  // namespace ferro
