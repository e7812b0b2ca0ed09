/*
 * Checks how request parameters are turned into enciphered JSON, how links are rewritten or masked
 * for the log, and how replies are read. The fixture puts the key and vector into the settings,
 * where the methods that take no key find them, and the tests use the same constants to encipher
 * and decipher directly.
 */
#include <gmock/gmock.h>

#include "net/ConfuseParamUtil.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Text.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

using Confuse = ConfuseParamUtil;

// AES needs exact sizes: 32 characters for the key and 16 for the vector.
constexpr std::string_view kKey = "0123456789abcdef0123456789abcdef";
constexpr std::string_view kVector = "fedcba9876543210";

class ConfuseParamUtilTest : public testing::Test {
protected:
    ConfuseParamUtilTest() {
        Settings::Replace(Json::Members{{"keys", Json::Members{{"link_key", kKey}, {"link_iv", kVector}}}});
    }

    LogCapture log;
};

TEST_F(ConfuseParamUtilTest, EnciphersAsTheServerExpects) {
    // Sixteen bytes fill a whole block and still give 32 bytes of cipher text, because padding
    // adds another block.
    EXPECT_EQ(fmt::format("{:02x}", fmt::join(Confuse::AESEncrypt("sixteen bytes!!!", kKey, kVector), "")),
              "19689fa09277c5a9ba53c45d47451acaf03e7b91fd1d85f2c2cf3f20ff3a4c24");
    EXPECT_THROW(Confuse::AESEncrypt("", "short", kVector), DataError);
}

TEST_F(ConfuseParamUtilTest, TurnsTheQueryIntoJson) {
    // The module is the script name without folder or extension. A value ends at a second equals
    // sign, so k=a=b gives "a", repeated names are kept in order, and quotes and backslashes are
    // escaped.
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/user/login.php?a=1&b=secret", R"("ts_module":"login","a":"1","b":"secret")"},
        {"http://h/login.php", R"("ts_module":"login")"},
        {"http://h/x?k=a=b&k=/?", R"("ts_module":"x","k":"a","k":"/?")"},
        {R"(http://h/x?"=\",")", R"("ts_module":"x","\"":"\\\",\"")"},
    };
    for (const auto& [link, members] : cases) {
        const std::string text = Confuse::AESDecrypt(Confuse::EncryptLinkParametersPost(link), kKey, kVector);
        // The time is read back from the text, so that the whole string can be compared exactly
        // and the clock checked separately.
        const std::string time = Json::Parse(text)["request_time"].AsString();
        EXPECT_EQ(text, fmt::format(R"({{{},"request_time":"{}"}})", members, time));
        EXPECT_NEAR(ParseInt(time).value(), std::time(nullptr), 60);
    }
    // Four links were enciphered, but the one without a query logs nothing.
    EXPECT_EQ(log.Count("Link parameters -->"), 3);
    EXPECT_FALSE(log.Has("secret"));
    EXPECT_THROW(Confuse::EncryptLinkParametersPost("http://h/x?a=1&b"), DataError);
}

// The host login.test keeps its name, while both the folder and the script called login are
// replaced.
TEST_F(ConfuseParamUtilTest, ReplacesTheScriptNameInThePathOnly) {
    EXPECT_EQ(Confuse::ReplaceLinkInterfaceName("http://login.test/login/login.php"),
              "http://login.test/gateway_v2/gateway_v2.php");
    for (const char* link : {"", "http://api", "http://api/"}) EXPECT_EQ(Confuse::ReplaceLinkInterfaceName(link), link);
}

TEST_F(ConfuseParamUtilTest, HidesEveryValueOfTheQueryForTheLog) {
    // A value reaches to the next ampersand, so 2=3 is hidden whole. A parameter without an equals
    // sign is hidden entirely, and an empty value looks like any other.
    EXPECT_EQ(ConfuseParamUtil::HideQueryValues("https://h/a.php?x=1&y=2=3&token&z="),
              "https://h/a.php?x=***&y=***&***&z=***");
    EXPECT_EQ(ConfuseParamUtil::HideQueryValues("https://h/a.php"), "https://h/a.php");
}

TEST_F(ConfuseParamUtilTest, TellsClearComplaintsFromCipherText) {
    EXPECT_EQ(Confuse::GetResultFromBinaryEncryptData(AsBytes("Error: Busy")), "error: busy");
    EXPECT_TRUE(log.Has("ConfuseParamUtil decryption error:error: busy"));
    // A reply that is neither a known complaint nor valid cipher text must throw.
    for (const char* reply : {"", "gibberish"}) {
        EXPECT_THROW(Confuse::GetResultFromBinaryEncryptData(AsBytes(reply)), DataError);
    }

    // This text was chosen because its cipher bytes happen to spell "warn". The assertion confirms
    // that first, and the reply must still be deciphered instead of being taken for a complaint.
    const Bytes spellsWarn = Confuse::AESEncrypt("Reply 014157426", kKey, kVector);
    ASSERT_THAT(ToLower(AsText(spellsWarn)), testing::HasSubstr("warn"));
    EXPECT_EQ(Confuse::GetResultFromBinaryEncryptData(spellsWarn), "Reply 014157426");
}

}  // namespace
}  // namespace ferro
