/*
 * Writes archives with WriteZip and reads them back through ZipArchive, from memory and from a
 * file, with and without a password and with single bytes damaged. Failures are expected as
 * DataError, thrown on opening or on Read.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/engine/content/ZipArchive.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

Bytes Noise(size_t size) {
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(7);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

TEST(ZipArchive, ReadsWhatWasWrittenFromMemoryAndFromALargeFile) {
    const std::vector<ZipFile> files = {
        {"z/脚本.lua", ToBytes("return 1")}, {"empty", {}}, {"big", Noise(200'000), false}};
    const Bytes packed = WriteZip(files);
    // Equal input has to give equal bytes.
    EXPECT_EQ(packed, WriteZip(files));

    const TempFolder folder;
    for (const ZipArchive& zip :
         {ZipArchive::FromMemory(packed), ZipArchive::FromFile(folder.Write("a.zip", AsText(packed)))}) {
        ASSERT_EQ(zip.GetEntries().size(), files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(zip.Find(files[i].name), i);
            EXPECT_EQ(zip.Read(i), files[i].content);
        }
        // Unlike names in a bundle, entry names are matched by case.
        EXPECT_FALSE(zip.Find("BIG"));
    }
    EXPECT_TRUE(ZipArchive::FromMemory(WriteZip({})).GetEntries().empty());
}

TEST(ZipArchive, OnlyEncryptedEntriesNeedThePassword) {
    // Stored uncompressed, so the search below would find the word if it were not encrypted.
    const std::vector<ZipFile> files = {{"a", ToBytes("secret text"), false}};
    const Bytes locked = WriteZip(files, "seed");
    EXPECT_EQ(AsText(locked).find("secret"), std::string_view::npos);

    ZipArchive zip = ZipArchive::FromMemory(locked);
    // Opening works without the password; only reading fails, and a later right password mends
    // that.
    EXPECT_THROW(zip.Read(0), DataError);
    zip.SetPassword("other");
    EXPECT_THROW(zip.Read(0), DataError);
    zip.SetPassword("seed");
    EXPECT_EQ(zip.Read(0), files[0].content);

    EXPECT_EQ(ZipArchive::FromMemory(WriteZip(files), "seed").Read(0), files[0].content);
}

TEST(ZipArchive, DamageIsReportedOrHarmless) {
    EXPECT_THROW(ZipArchive::FromMemory({}), DataError);
    EXPECT_THROW(ZipArchive::FromFile("/no/such/file"), DataError);

    const Bytes content = ToBytes(std::string(300, 'x') + "end");
    const Bytes packed = WriteZip({{"a", content}});
    // Each byte in turn has four bits flipped. A DataError, an empty archive or intact content is
    // accepted; wrong content is not.
    for (size_t i = 0; i < packed.size(); ++i) {
        Bytes damaged = packed;
        damaged[i] ^= 0x55;
        try {
            const ZipArchive zip = ZipArchive::FromMemory(damaged);
            if (zip.GetEntries().empty()) continue;
            EXPECT_EQ(zip.Read(0), content) << "byte " << i;
        } catch (const DataError&) {
        }
    }
}

}  // namespace
}  // namespace ferro
