#include "core/TextEncrypt.h"

#include <random>

#include "platform/engine/base/Settings.h"

namespace ferro {
namespace {

constexpr int32_t kDefaultOffset = 7351;
constexpr int kLetterCount = 26;

}  // namespace

int32_t TextEncrypt::offset() {
    return Settings::Get("keys.text_offset").AsInt(kDefaultOffset);
}

void TextEncrypt::DeriveKey(std::string_view packageName) {
    Key = static_cast<uint32_t>(offset());
    for (const unsigned char code : packageName) Key += code;
}

std::string ROTEncrypt::Do(std::string_view text, uint32_t key, int direction) {
    // The standard fixes this generator's draws, but not those of its distributions.
    std::mt19937 generator(key);
    std::string result(text);
    for (char& letter : result) {
        const char first = letter >= 'a' ? 'a' : 'A';
        if (letter < first || letter >= first + kLetterCount) continue;
        const int shift = 1 + static_cast<int>(generator() % (kLetterCount - 1));
        const int place = letter - first + (direction < 0 ? kLetterCount - shift : shift);
        letter = static_cast<char>(first + place % kLetterCount);
    }
    return result;
}

std::string ROTEncrypt::Encode(std::string_view text) {
    return TextEncrypt::Enabled ? Do(text, TextEncrypt::Key, 1) : std::string(text);
}

}  // namespace ferro
