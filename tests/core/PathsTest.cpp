/*
 * Checks how resource paths and download addresses are built and how files are read and written
 * through them. The path tests set static options and client fields first, since the results
 * depend on them, and the file tests use temporary package and writable folders. Reads prefer the
 * writable folder and fall back to the package, while failures show up as a return value plus a
 * log entry, or as a DataError for malformed settings.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "core/ClientInfo.h"
#include "core/FileHelperEx.h"
#include "core/Paths.h"
#include "platform/engine/base/Settings.h"
#include "support/ClientFolders.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

// Init runs last because it has to see the variant and package path set just before it.
void Launch(Variant variant, std::string package) {
    Application::Options.variant = variant;
    Application::Options.packagePath = std::move(package);
    WebGL_Confing::Init();
}

TEST(Paths, FoldSlashesInOnePassAndBuildDownloadUrls) {
    EXPECT_EQ(Paths::NormalizePath("a//b"), "/a/b");
    // Pairs of slashes are folded in a single pass, so three in a row become two, not one.
    EXPECT_EQ(Paths::NormalizePath("/a///b"), "/a//b");
    EXPECT_EQ(Paths::NormalizePath(""), "/");
    EXPECT_EQ(Paths::StripFirstSplash("//a//b"), "/a/b");
    EXPECT_EQ(Paths::GetAssetPath("gui/a.ferro3d"), "/assetbundle/android/gui/a.ferro3d");

    ClientInfo::resRoot = "R";
    ClientInfo::resRootBak = "B";
    ClientInfo::remoteResVersion = 12;
    // The query carries remoteResVersion, 12, and not the 3 that is passed in. The doubled slash
    // is part of the expected result.
    EXPECT_EQ(Paths::GetHTTPDownloadPath("a", 3, false), "R//a?v=12");
    ClientInfo::bOpenUrlRewrite = true;
    // Passing true selects the backup root, and the rewrite switch adds the folder with the
    // version in its name.
    EXPECT_EQ(Paths::GetHTTPDownloadPath("a", 3, true), "B/mobileclient_version_12//a?v=12");
}

TEST(Paths, TheBrowserVariantsReadFromTheWeb) {
    Launch(Variant::Browser, "http://127.0.0.1/Debug/ShippedAssets");
    // The Debug folder of the package address is replaced by Resource.
    EXPECT_EQ(Paths::GetReadablePath("a"), "http://127.0.0.1/Resource/ShippedAssets/a");
    EXPECT_EQ(Paths::GetReadOnlyPath("a", false), "http://127.0.0.1/Resource/ShippedAssets/a");
    // There is no writable place in this variant, which is reported as an empty path.
    EXPECT_EQ(Paths::GetWritablePath("a"), "");

    const LogCapture log;
    Launch(Variant::MiniGame, "https://cdn.example/webgl_wx/ShippedAssets");
    EXPECT_EQ(Paths::GetResPlatform(), "minigame");
    // RemoteVersionUrl is still unset here, so the result keeps the package's host without its
    // folders and one error is logged. Once it is set, it supplies the host.
    EXPECT_EQ(Paths::GetReadOnlyPath("a", false), "https://cdn.example//a");
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("RemoteVersionUrl is null")));
    ClientInfo::RemoteVersionUrl = "https://origin.example";
    EXPECT_EQ(Paths::GetReadOnlyPath("a", false), "https://origin.example/ShippedAssets/a");
}

TEST(Paths, AListOfMarksOfAnotherKindIsRefusedByName) {
    Settings::Replace(Json::Parse(R"({"mini_game_version_marks": ["-mini"]})"), "marks.json");
    EXPECT_FALSE(Paths::IsCustomMiniGameVersion());
    EXPECT_FALSE(Settings::GetComplaint());

    // Both a bare string and a list holding a number are refused. Besides throwing, the refusal
    // leaves a complaint that names the file and the key.
    for (const char* marks : {R"("-mini")", R"(["-mini", 7])"}) {
        // Doubled braces are fmt's escape for single ones, so only the inner pair is filled in.
        Settings::Replace(Json::Parse(fmt::format(R"({{"mini_game_version_marks": {}}})", marks)), "marks.json");
        EXPECT_THROW(Paths::IsCustomMiniGameVersion(), DataError) << marks;
    }
    EXPECT_THAT(Settings::GetComplaint(),
                testing::Optional(testing::StartsWith("marks.json: mini_game_version_marks: ")));
    // The complaint was about content that is gone.
    Settings::Replace(Json::Parse("{}"));
    EXPECT_FALSE(Settings::GetComplaint());
}

TEST(FileHelperEx, PrefersTheWritableCopy) {
    const ClientFolders folders;
    folders.package.Write("misc/a.txt", "shipped");
    EXPECT_EQ(FileHelperEx::ReadAllText("/misc/a.txt"), "shipped");
    EXPECT_EQ(Paths::GetReadablePath("misc/a.txt"), folders.package / "misc/a.txt");

    // The write goes to the writable folder and leaves the package's file untouched, which the
    // shipped read below confirms.
    FileHelperEx::WriteAllText("misc/a.txt", "updated");
    EXPECT_EQ(FileHelperEx::ReadAllText("/misc/a.txt"), "updated");
    EXPECT_EQ(FileHelperEx::ReadAllTextInShippedAsset("/misc/a.txt"), "shipped");
    EXPECT_EQ(Paths::GetReadablePathForLoadFromFile("misc/a.txt"), folders.writable / "misc/a.txt");
    // A folder is not a readable file, so the result is empty instead of an error.
    EXPECT_EQ(FileHelperEx::ReadAllBytes("misc"), std::nullopt);
}

TEST(FileHelperEx, WritesWithFoldersAndKeepsTheDestinationOfAMissingSource) {
    const ClientFolders folders;
    const LogCapture log;
    const std::string content(10'000, 'z');
    std::istringstream stream(content);
    EXPECT_TRUE(FileHelperEx::WriteFile(stream, folders.writable / "a/b/file"));
    // A failed export must not truncate the file that is already there, so the earlier content is
    // compared afterwards.
    EXPECT_FALSE(FileHelperEx::ExportFile("missing", folders.writable / "a/b/file"));
    EXPECT_EQ(folders.writable.Read("a/b/file"), content);
    EXPECT_TRUE(log.Has("WriteFile error   file["));

    folders.package.Write("source", "packed");
    // The blank in front and the line break at the end must be trimmed from the destination. The
    // slash operator binds before the plus, so the blank precedes the whole path.
    EXPECT_TRUE(FileHelperEx::ExportFile("/source", " " + folders.writable / "c/copy\n"));
    EXPECT_EQ(folders.writable.Read("c/copy"), "packed");
    // c/copy is a file by now, so it cannot become the parent folder of another one.
    EXPECT_FALSE(FileHelperEx::ExportFile("/source", folders.writable / "c/copy/below"));
    EXPECT_TRUE(log.Has("CreateParentDirectory error   file["));
}

}  // namespace
}  // namespace ferro
