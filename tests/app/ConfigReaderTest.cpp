/*
 * Writes small platform and engine tables as Lua files, has them read, and checks the settings
 * that come out of them. The settings are global, so a test can read several tables in a row and
 * see what a later one puts back. `Read` replaces both packaged files, while a downloaded engine
 * file in the writable folder stays until a test changes it.
 */
#include <gmock/gmock.h>

#include "app/ConfigReader.h"
#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/LuaScriptMgr.h"
#include "core/Paths.h"
#include "net/HttpAccessor.h"
#include "support/ClientFolders.h"
#include "support/LogCapture.h"
#include "ui/toolkit/UILabelSDFExt.h"
#include "update/ResService.h"

namespace ferro {
namespace {

// The same relative path is used in the package and in the writable folder, where a downloaded
// file takes precedence.
constexpr const char* kEngineFile = "scriptspak/engineconfig.lua";

struct Configuration : testing::Test, ClientFolders {
    void Read(const std::string& platformKeys, const std::string& engineKeys = "") {
        package.Write("platform/platform.lua", "PlatformTable = {common = {" + platformKeys + "}}");
        package.Write(kEngineFile, "ConfigTable = {" + engineKeys + "}");
        ConfigReader::ReadAllConfig();
    }

    LogCapture log;
};

// A table stands where `logo_position_x` needs a number. It is logged, and the keys after it still
// arrive. Keys left out get defaults, such as 90, and these can be read from the Lua table too.
TEST_F(Configuration, PlatformKeysReachTheirFieldsAndABadOneStopsNothing) {
    Read(
        "login_mode = '5', init_sdk_runtime = 1, logo_position_x = {}, sdk_version = 3, appstore = 2,"
        "is_sssprivate_link = 0, force_open_cfslinkl = 1, sound_path = 'audio'");
    EXPECT_TRUE(ClientInfo::NeedInitSdk() && ClientInfo::IsPrivateCfuLink && ClientInfo::IsTimeCfuLink);
    EXPECT_FALSE(ClientInfo::bIsAppstore);
    EXPECT_EQ(ClientInfo::LocalSDKVersion + Paths::sound_path, "3audio");
    EXPECT_EQ(ClientInfo::logoPositionY, 90);
    EXPECT_TRUE(log.Has("table = logo_position_x"));
    EXPECT_EQ(LuaScriptMgr::GetLuaTable("PlatformTable.common")["is_horizontal"].ToString(), "1");

    // Changed after the reading: the address is looked up when asked for, not kept from the start.
    LuaScriptMgr::DoString("PlatformTable.common.upload_error_url = 'late'");
    EXPECT_EQ(ClientInfo::GetErrorUrl(), "late");
}

TEST_F(Configuration, ReviewModeLastsThroughItsEndDate) {
    Read("shenhe_end_time = 99991231");
    EXPECT_FALSE(CommonConst::IsIosShenhe);
    // A minute ahead, so that midnight cannot pass in between.
    Read("is_ios_shenhe = 1, shenhe_end_time = os.date('%Y%m%d', os.time() + 60)");
    EXPECT_TRUE(CommonConst::IsIosShenhe);
    // Lua turns the date's digits into a number here. On the first of a month this gives a day 00,
    // which is no date but still lies before today.
    Read("is_ios_shenhe = 1, shenhe_end_time = os.date('%Y%m%d') - 1");
    EXPECT_FALSE(CommonConst::IsIosShenhe);
}

TEST_F(Configuration, OnlyAValueTurnsTheDownloadCheckOff) {
    const ResService& resources = ResService::GetInstance();
    ConfigReader::ReadAllConfig();
    EXPECT_TRUE(log.Has("PlatformTable.common为空"));
    EXPECT_TRUE(resources.BCheckMd5);

    Read("", "check_md5 = 0, res_download_timeout_second = 30, EngineModule = {http_thread = 4}");
    EXPECT_FALSE(resources.BCheckMd5);
    EXPECT_EQ(resources.ResDownloadTimeoutSecond, 30);

    // Values out of range do not get through: -5 gives 120, and no threads gives 4. The path's
    // escapes leave one backslash after C++ and Lua, which becomes a slash, and the outer spaces
    // go.
    Read("", "res_download_timeout_second = -5, EngineModule = {http_thread = 0}, lua_key_path = ' a\\\\key '");
    EXPECT_TRUE(resources.BCheckMd5);
    EXPECT_EQ(resources.ResDownloadTimeoutSecond, 120);
    EXPECT_EQ(HttpAccessor::threadNum, 4);
    EXPECT_EQ(Paths::lua_key_path, "a/key");
}

TEST_F(Configuration, AbsentLabelSettingsKeepTheirDefaults) {
    Read("", "sdf_space_correction = 1.5, EngineModule = {label_standard_char = '国_'}");
    EXPECT_EQ(UILabelSDFExt::sdfSpaceMultiplier, 1.5f);
    EXPECT_EQ(UILabelSDFExt::advanceCorrection, 0.7f);
    // Of the two characters given, the first is used.
    EXPECT_EQ(WexoText::standardChar, U'国');
}

TEST_F(Configuration, ABrokenDownloadedEngineFileGivesWayToThePackagedOne) {
    writable.Write(kEngineFile, "ConfigTable = {origin = 2}");
    Read("", "origin = 1");
    EXPECT_EQ(ClientInfo::ReadConfigNumber("origin"), 2);

    writable.Write(kEngineFile, "ConfigTable = {");
    Read("", "origin = 1");
    EXPECT_EQ(ClientInfo::ReadConfigNumber("origin"), 1);
    EXPECT_FALSE(log.Has("stop the game"));

    // The downloaded file is still broken from above, so now neither file can be read.
    Read("", "= broken");
    EXPECT_TRUE(log.Has("Load engineconfig error, stop the game, error = [string"));
}

}  // namespace
}  // namespace ferro
