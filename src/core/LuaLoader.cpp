/*
 * Finds the script packages, opens them and hands their modules to the script host. Init lists the
 * shipped packages, sets the seed and registers two callbacks with LuaScriptMgr, but parses
 * nothing; ReloadPak parses, and Start then runs the scripts, so the calls go in that order. A
 * module's name comes back through ScriptPaths::LuaPath, which turns it into a package path, and
 * GetFileBuff reads that path. In the web runtime the list is LuaPakList and the content comes
 * from fetched files; elsewhere the list is pak_files, resolved to files on disk.
 */
#include "core/LuaLoader.h"

#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/DataEncrypt.h"
#include "core/FileHelperEx.h"
#include "core/LuaScriptMgr.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

/// In this login mode the configuration package is never taken from the downloads.
constexpr int kShippedConfigLoginMode = 6;

std::string PackagePath(std::string_view name) {
    return fmt::format("/scriptspak/{}/{}", Paths::GetResPlatform(), name);
}

bool IsFile(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool HasKeyFile() {
    const std::string& path = Paths::lua_key_path;
    if (path.empty()) return false;
    if (WebGL_Confing::IsWebglRuntime) return FileHelperEx::ReadAllBytesInShippedAsset(path).has_value();
    return IsFile(Paths::GetReadablePath(path));
}

/// Some devices name their folders in this code page. Unchanged when it cannot express the text.
std::string ToGbk(std::string text) {
    const iconv_t converter = iconv_open("GBK", "UTF-8");
    if (reinterpret_cast<intptr_t>(converter) == -1) return text;
    // The input's size is enough: GBK takes one byte for ASCII and at most two for characters that
    // need two or more in UTF-8. A character of three bytes thus leaves one byte of output unused,
    // which is cut off below.
    std::string converted(text.size(), '\0');
    char *input = text.data(), *output = converted.data();
    size_t inputLeft = text.size(), outputLeft = converted.size();
    iconv(converter, &input, &inputLeft, &output, &outputLeft);
    iconv_close(converter);
    return inputLeft == 0 ? converted.substr(0, converted.size() - outputLeft) : text;
}

// Only the file names are kept, without their subfolders, in sorted order. An error ends the walk,
// so a folder that does not exist gives an empty set.
std::set<std::string> PackageNamesBelow(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && entry != end; entry.increment(error)) {
        if (entry->path().extension() == ".pak" && IsFile(entry->path())) names.insert(entry->path().filename());
    }
    return names;
}

/// The web loader hands a file over once, and every reload needs it.
std::optional<Bytes> GetFetchedPackage(const std::string& path) {
    struct Kept : TextMap<Bytes> {};
    Kept& kept = Immortal<Kept>();
    const auto& take = WebGL_Confing::getFetchedFile;
    if (std::optional<Bytes> fresh = take ? take(path) : std::nullopt) kept[path] = std::move(*fresh);
    return kept.contains(path) ? std::optional(kept.at(path)) : std::nullopt;
}

}  // namespace

std::string ScriptPaths::LuaPath(std::string_view module) {
    // "core/global" and "core/global.lua" both give "lua_source/core/global.lua".
    const std::string path = fmt::format("lua_source/{}{}", module, module.ends_with(".lua") ? "" : ".lua");
    return LuaLoader::GetInstance().IsFileExist(path) ? path : "";
}

void WebGL_Confing::InitLuaPakPath() {
    LuaPakList.clear();
    std::string names;
    ClientInfo::ReadConfigString("LuaPakPathModule.pakName", names);
    if (names.empty()) return;
    for (const std::string_view name : Split(names, '/')) LuaPakList.push_back(PackagePath(name));
}

LuaLoader& LuaLoader::GetInstance() {
    return Immortal<LuaLoader>();
}

LuaLoader::Hooks& LuaLoader::GetHooks() {
    return Immortal<Hooks>();
}

void LuaLoader::Init() {
    BLog::Log("LuaLoader Init");
    // A second start takes the packages and the key file that are there then.
    pak_files.clear();
    mPackageAnalyserInstance = PackageAnalyser();
    if (!WebGL_Confing::IsWebglRuntime && GetHooks().getPakFiles) {
        for (const std::string& name : GetHooks().getPakFiles(Paths::StripFirstSplash(PackagePath("")))) {
            if (name.find(".pak") == name.npos) continue;
            pak_files.push_back(name);
            BLog::Log("InitPakfiles add pak file {0}", name);
        }
    }
    // Has to follow the assignment of the new analyser, which would drop a seed set before it.
    if (HasKeyFile()) mPackageAnalyserInstance.SetEncryptSeed(FileHelperEx::ReadAllText(Paths::lua_key_path));
    // The host keeps the first callbacks it is given, so for the same host a second Init changes
    // nothing here.
    LuaScriptMgr::SetLuaPath(ScriptPaths::LuaPath);
    LuaScriptMgr::SetLuaGetBuf([this](std::string_view path) { return GetFileBuff(path); });
}

bool LuaLoader::ReloadPak() {
    BLog::Log("LuaLoader Reload Pak");
    // Set before the parsing and kept when that fails: the packages parsed up to the failure can
    // then be searched.
    bInitFlag = true;
    mPackageAnalyserInstance.ClearLuaPak();
    return LoadPak();
}

bool LuaLoader::LoadPak() {
    DataEncrypt::InitCryptTable();
    std::vector<std::string> paths = WebGL_Confing::LuaPakList;
    if (!WebGL_Confing::IsWebglRuntime) {
        // Runs on each load, so packages downloaded since the last one join the list. They come
        // after the shipped names, and a name listed already keeps its place.
        ListDownloadedPackages();
        paths.clear();
        std::ranges::transform(pak_files, std::back_inserter(paths), PackagePath);
    }
    for (const std::string& path : paths) {
        if (ParsePackage(path)) continue;
        BLog::LogError("{0} Reaad Failed !!\n{1}", path, LuaScriptMgr::GetErrorFunc());
        return false;
    }
    return true;
}

void LuaLoader::ListDownloadedPackages() {
    for (const std::string& name : PackageNamesBelow(Paths::GetWritablePath(PackagePath("")))) {
        if (std::ranges::find(pak_files, name) != pak_files.end()) continue;
        if (ClientInfo::LoginMode == kShippedConfigLoginMode && name.find("config.pak") != name.npos) continue;
        pak_files.push_back(name);
        BLog::Log("ReInitPakFiles add pak {0}", name);
    }
}

// Outside the web runtime up to three files are tried: the one that the hook names, the same one
// after a new export, and the shipped original. The last two are tried only when the hook named
// the exported copy, which for "/scriptspak/x/a.pak" is "/scriptspak_source/x/a.pak" in the
// writable area. For other files the first failure is final.
bool LuaLoader::ParsePackage(const std::string& path) {
    if (WebGL_Confing::IsWebglRuntime) {
        std::optional<Bytes> content = GetFetchedPackage(path);
        return content && mPackageAnalyserInstance.ParsePackageBuffer(path, std::move(*content));
    }
    const auto& locate = GetHooks().getFilePathWithVersion;
    const std::string file = locate ? locate(path) : "";
    BLog::Log("Load pak pakPath[{0}] wholePakPath[{1}]", path, file);
    if (ParsePackageFile(file)) return true;
    // The copy that the first start made of a shipped package can be lost or cut off later, and the first start
    // never comes again.
    if (file.empty() || file != Paths::GetWritablePath(ExportedPath(path))) return false;
    BLog::LogWarning("The copy {0} of a shipped script package cannot be read; it is exported again", file);
    if (ExportShippedPackage(Paths::StripFirstSplash(path)) && ParsePackageFile(file)) return true;
    BLog::LogWarning("The shipped script package {0} is read from the package", path);
    return ParsePackageFile(Paths::GetReadOnlyPath(path));
}

// The second try spells the same path in the other code page. A path that is all ASCII or cannot
// be converted comes back unchanged and is not tried twice.
bool LuaLoader::ParsePackageFile(const std::string& file) {
    if (mPackageAnalyserInstance.ParsePackageFile(file)) return true;
    const std::string recoded = ToGbk(file);
    return recoded != file && mPackageAnalyserInstance.ParsePackageFile(recoded);
}

bool LuaLoader::ExportShippedPackage(const std::string& source) const {
    const auto& copy = GetHooks().exportResourceFile;
    // Overwrites, since ParsePackage also comes here to replace a copy that exists but cannot be
    // read.
    if (copy && copy(source, ExportedPath(source), true)) return true;
    BLog::LogWarning("ExportLuaPak could not copy {0}", source);
    return false;
}

void LuaLoader::Start() {
    LuaScriptMgr::Start();
}

bool LuaLoader::IsFileExist(std::string_view path) const {
    return bInitFlag && mPackageAnalyserInstance.IsFileExist(path);
}

std::optional<Bytes> LuaLoader::GetFileBuff(std::string_view path) const {
    std::optional<Bytes> content = mPackageAnalyserInstance.GetFileBuff(path);
    if (!content) BLog::LogError("Read script failed {0}", path);
    return content;
}

std::string LuaLoader::ExportedPath(std::string_view path) {
    // Apply this once only: a second pass would turn "scriptspak_source" into
    // "scriptspak_source_source".
    return ReplaceAll(path, "scriptspak", "scriptspak_source");
}

bool LuaLoader::ExportLuaPak(std::string_view path) const {
    if (!path.empty()) {
        const std::string copy = Paths::GetWritablePath(path);
        // A path without a packaged file counts as success, as there is nothing to copy. An
        // existing copy is kept, while the loop below asks for overwriting.
        return !IsFile(Paths::GetReadOnlyPath(path)) || IsFile(copy) || FileHelperEx::ExportFile(path, copy);
    }
    BLog::Log("ExportLuaPak count {0}", pak_files.size());
    bool complete = true;
    for (const std::string& name : pak_files) {
        BLog::Log("ExportLuaPak file {0}", name);
        // The export stands to the left of &&, so one failure does not keep the packages after it
        // from being copied.
        complete = ExportShippedPackage(Paths::StripFirstSplash(PackagePath(name))) && complete;
    }
    return complete;
}

}  // namespace ferro
