/*
 * Checks the client's ciphers, digests, compression and record reader against fixed results, round
 * trips, and inputs that are cut short or altered. The cipher tests share the static switch and
 * key of TextEncrypt: a buffer is enciphered under the key of that moment and reads back only
 * under the same one. Failed reads matter as much as good ones here, above all what they leave in
 * the caller's buffers.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "core/DataDeflate.h"
#include "core/DataEncrypt.h"
#include "core/HashUtil.h"
#include "core/Hashes.h"
#include "core/JsonHelper.h"
#include "core/TReadStream.h"
#include "core/TextEncrypt.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/content/Bundle.h"
#include "platform/engine/content/ZipArchive.h"
#include "support/Frames.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

using namespace testing;

// Builds a 12-byte header and the enciphered text: four fixed bytes, four that the reader ignores,
// and the length of the text. The header itself stays plain, so 13 bytes of text make a buffer of
// 25.
Bytes CipherBuffer(std::string_view plain) {
    Bytes buffer = {0xB8, 0x22, 0, 0, 9, 9, 9, 9};
    std::ranges::copy(DataEncrypt::GetBytes(plain.size()), std::back_inserter(buffer));
    buffer.insert(buffer.end(), plain.begin(), plain.end());
    DataEncrypt::EncryptHashTableData(std::span(buffer).subspan(12), TextEncrypt::Key);
    return buffer;
}

TEST(DataEncrypt, TransformsWholeWordsAsStoredFilesExpect) {
    Bytes data = ToBytes("0123456789abcde");
    DataEncrypt::EncryptHashTableData(data, 0xC0FFEE42);
    // The fixed result matters because a round trip alone would pass with any reversible cipher.
    // Only whole words of four bytes change: the last three bytes, 636465, are still "cde".
    EXPECT_EQ(fmt::format("{:02x}", fmt::join(data, "")), "fbb09df04a9cb5ade3a10b19636465");
    DataEncrypt::DecryptHashTableData(data, 0xC0FFEE42);
    EXPECT_EQ(AsText(data), "0123456789abcde");
}

TEST(DataEncrypt, ReadsCipherBuffersOnlyWhenSwitchedOnAndWhole) {
    const TempFolder folder;
    const std::string plain = R"({"key": null})";
    const Bytes whole = CipherBuffer(plain);
    Bytes buffer = whole;
    EXPECT_FALSE(DataEncrypt::LoadEncryptBufferFromMemory(buffer));

    TextEncrypt::Enabled = true;
    EXPECT_TRUE(JsonHelper::JsonDataContainsKey(JsonHelper::ToObject(AsText(whole)), "key"));
    // Every shorter prefix must be refused, leaving the buffer in memory as it was and the one for
    // the file empty.
    for (size_t length = 0; length <= whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + length);
        const bool isWhole = cut == whole;
        Bytes fromMemory = cut, fromFile;
        EXPECT_EQ(DataEncrypt::LoadEncryptBufferFromMemory(fromMemory), isWhole) << length;
        EXPECT_EQ(DataEncrypt::LoadEncryptBufferByPath(folder.Write("file", AsText(cut)), fromFile), isWhole);
        EXPECT_EQ(fromMemory, isWhole ? ToBytes(plain) : cut);
        EXPECT_EQ(AsText(fromFile), isWhole ? plain : "");
    }
    for (size_t bit = 0; bit < whole.size() * 8; ++bit) {
        buffer = whole;
        buffer[bit / 8] ^= 1 << bit % 8;
        // Worked out before the load, which replaces the buffer. A flip in the first four bytes is
        // refused, and so is one that raises the length above the text: 13 turned into 12 loads,
        // into 15 it does not. Flips in the ignored bytes or the text go unnoticed.
        const bool isSound = bit >= 32 && DataEncrypt::ToUInt32(buffer, 8) <= plain.size();
        EXPECT_EQ(DataEncrypt::LoadEncryptBufferFromMemory(buffer), isSound) << bit;
    }
}

TEST(DataEncrypt, OpensPlainAndEncipheredBundles) {
    const TempFolder folder;
    TextEncrypt::Enabled = true;
    const Bytes plain = WriteZip({{"note.txt", ToBytes("hello")}});
    // With the switch on, the same calls must still open a bundle that is not enciphered.
    for (const Bytes& content : {plain, CipherBuffer(AsText(plain))}) {
        const std::string file = folder.Write("a.ferro3d", AsText(content));
        EXPECT_TRUE(DataEncrypt::LoadBundleFromEncryptFile(file)->Contains("note"));
        const auto request = DataEncrypt::LoadBundleFromEncryptFileAsync(file);
        ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
        EXPECT_TRUE(request->GetBundle()->Contains("note"));
    }
}

TEST(TextEncrypt, DerivesItsKeyAndScramblesLettersOnly) {
    Settings::Replace(Json::Parse(R"({"keys": {"text_offset": -1}})"));
    TextEncrypt::DeriveKey("ab");
    // The codes of the two letters and the offset give 97 + 98 - 1 = 194.
    EXPECT_EQ(TextEncrypt::Key, 194u);

    const std::string name = "Zaz_1/[中].Db";
    EXPECT_EQ(ROTEncrypt::Encode(name), name);
    TextEncrypt::Enabled = true;
    const std::string scrambled = ROTEncrypt::Encode(name);
    // Each class leaves out the letter that stood there, so every letter must change yet keep its
    // case.
    EXPECT_THAT(scrambled, MatchesRegex(R"([A-Y][b-z][a-y]_1/\[中\]\.[A-CE-Z][ac-z])"));
    EXPECT_EQ(ROTEncrypt::Do(scrambled, 194, -1), name);
    Settings::Replace(Json::Parse("{}"));
}

TEST(DataDeflate, InflatesOnlyWholeStreamsThatFit) {
    const Bytes plain(100, 'x');
    Bytes stream(64), output(101, '-');
    const uint32_t length = DataConvert::Deflate(stream, plain);
    // The result is the room given, 101, and not the 100 bytes inflated; the spare byte keeps its
    // '-'.
    EXPECT_EQ(DataDeflate::Inflate(stream, output), 101);
    EXPECT_EQ(AsText(output), std::string(100, 'x') + "-");
    EXPECT_EQ(DataDeflate::Inflate(stream, std::span(output).first(100)), 100);
    EXPECT_EQ(DataDeflate::Inflate(stream, std::span(output).first(99)), -1);
    EXPECT_EQ(DataDeflate::Inflate(std::span(stream).first(length - 1), output), -1);
    EXPECT_EQ(DataConvert::Deflate(std::span(stream).first(4), plain), DataConvert::kFailed);
}

TEST(Hashes, DigestsAgreeAndFailuresNameTheOperation) {
    EXPECT_EQ(Hashes::MD5Buffer(AsBytes("a")), "0cc175b9c0f1b6a831c399e269772661");
    const TempFolder folder;
    const std::string large(200'000, 'q');
    EXPECT_EQ(Hashes::Md5file(folder.Write("large", large)), Hashes::MD5Buffer(AsBytes(large)));
    std::istringstream stream("xa");
    // Moves the stream past the 'x', as the digest starts from the current position.
    stream.get();
    EXPECT_EQ(Hashes::MD5Stream(stream), Hashes::MD5Buffer(AsBytes("a")));
    for (const std::string& unreadable : {folder / "missing", folder.Path()}) {
        EXPECT_THAT([&] { Hashes::Md5file(unreadable); },
                    ThrowsMessage<std::runtime_error>(StartsWith("md5file() fail, error:")));
    }

    int32_t hash = HashUtil::InitHashValue();
    HashUtil::HashCode(hash, -0x01020304);
    EXPECT_EQ(hash, 2095812760);
}

TEST(TReadStream, ReadsRecordsAndStopsAtTheEnd) {
    const Bytes record = {0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0xC0, 0x3F, 2, 0, 0, 0, 'a', 0xE4, 0, 1, 2, 3};
    TReadStream stream(record);
    int32_t number = 0;
    float real = 0;
    std::string text;
    std::vector<Bytes> grid(2, Bytes(2, 9));
    stream.Read(number);
    stream.Read(real);
    // Counts the four bytes of the length and the two of the text. The byte 0xE4, which is not
    // ASCII, reads as '?'.
    EXPECT_EQ(stream.Read(text), 6);
    stream.Seek(1);
    // Three of the four bytes wanted are left, so the last cell keeps its 9.
    EXPECT_EQ(stream.Read(grid, 2, 2), 3);
    EXPECT_EQ(std::tie(number, real, text), std::tuple(-2, 1.5f, "a?"));
    EXPECT_THAT(grid, ElementsAre(Bytes{1, 2}, Bytes{3, 9}));

    TReadStream tail(ByteView(record).last(3));
    EXPECT_THROW(tail.Read(number), DataError);
    // The failed read has used up the three bytes that were left.
    EXPECT_EQ(tail.GetSpace(), 0u);
    EXPECT_THROW(TReadStream(record).Read(text), DataError);
    // A text cut short does not throw: the length says 2, only 'a' is there, and the result is
    // still 6.
    EXPECT_EQ(TReadStream(ByteView(record).subspan(8, 5)).Read(text), 6);
    EXPECT_EQ(text, "a");
}

}  // namespace
}  // namespace ferro
