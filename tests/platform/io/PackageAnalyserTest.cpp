/*
 * Builds packages in memory with WriteZip and reads them back through a PackageAnalyser. The tests
 * cover which package answers when several hold the same name, how a seed that does not match is
 * noticed, and what damage to the bytes may lead to. A mismatch shows when the package is parsed,
 * and leaves the scripts of earlier packages readable.
 */
#include <gmock/gmock.h>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/content/ZipArchive.h"
#include "platform/io/PackageAnalyser.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

TEST(PackageAnalyser, TheLaterPackageAnswers) {
    const TempFolder folder;
    const Bytes first = WriteZip({{"a.lua", ToBytes("old")}, {"b.lua", ToBytes("kept")}});
    PackageAnalyser reader;
    EXPECT_TRUE(reader.ParsePackageFile(folder.Write("first.pak", AsText(first))));
    EXPECT_TRUE(reader.ParsePackageBuffer("second", WriteZip({{"a.lua", ToBytes("new")}})));
    EXPECT_FALSE(reader.ParsePackageFile(folder / "missing.pak"));
    EXPECT_EQ(reader.GetFileBuff("a.lua"), ToBytes("new"));
    EXPECT_EQ(reader.GetFileBuff("b.lua"), ToBytes("kept"));
    reader.ClearLuaPak();
    EXPECT_FALSE(reader.IsFileExist("a.lua"));
}

TEST(PackageAnalyser, AnotherSeedFailsToParse) {
    const LogCapture log;
    const Bytes package = WriteZip({{"empty.lua", {}}, {"a.lua", ToBytes("return 1")}}, "sesame");
    PackageAnalyser reader;
    EXPECT_FALSE(reader.ParsePackageBuffer("default seed", package));
    EXPECT_FALSE(reader.IsFileExist("a.lua"));

    // The reader exists already, so the configured seed must be looked up when a package is parsed
    // and not when the reader is made.
    Settings::Replace(Json::Parse(R"({"keys": {"script_seed": "sesame"}})"));
    EXPECT_TRUE(reader.ParsePackageBuffer("configured seed", package));
    for (const char* seed : {"", "sesame2"}) {
        reader.SetEncryptSeed(seed);
        EXPECT_FALSE(reader.ParsePackageBuffer("key file", package));
    }
    EXPECT_EQ(reader.GetFileBuff("a.lua"), ToBytes("return 1"));
    // Failed parses may be logged, but without the seed; this also catches "sesame2", which
    // contains it.
    EXPECT_FALSE(log.Has("sesame"));
}

TEST(PackageAnalyser, DamageNeverYieldsAnotherScript) {
    EngineLog::SetConsoleEnabled(false);
    const Bytes script = ToBytes("return 'a script that is long enough to be compressed, compressed, compressed'");
    for (const char* seed : {"", "sesame"}) {
        const Bytes whole = WriteZip({{"first.lua", script}, {"a.lua", script}}, seed);
        for (size_t at = 0; at < whole.size(); ++at) {
            Bytes flipped = whole;
            // Flips one bit per byte, moving through the bit positions: byte 10 has bit 2 flipped.
            flipped[at] ^= 1 << at % 8;
            PackageAnalyser reader;
            reader.SetEncryptSeed(seed);
            EXPECT_FALSE(reader.ParsePackageBuffer("cut", Bytes(whole.begin(), whole.begin() + at))) << at;
            reader.ParsePackageBuffer("flipped", flipped);
            // Losing the script is acceptable, which is why an absent one counts as equal;
            // returning other bytes is not.
            EXPECT_EQ(reader.GetFileBuff("a.lua").value_or(script), script) << at;
        }
    }
}

}  // namespace
}  // namespace ferro
