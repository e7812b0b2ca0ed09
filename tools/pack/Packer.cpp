#include "Packer.h"

#include <fmt/format.h>

#include <map>

#include "OutputFolder.h"
#include "Sources.h"
#include "WebLayout.h"
#include "core/Hashes.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVersionFile = "/version/version.txt";
constexpr const char* kLevelFile = "/version/level.txt";
constexpr const char* kPackageList = "/pack/rawpack/local_res.json";

bool HoldsManifest(const fs::path& folder) {
    return std::ranges::any_of(ListFolder(folder),
                               [](const fs::path& file) { return file.native().ends_with(".manifest.json"); });
}

void Collect(Outputs& outputs, const fs::path& folder, const std::string& prefix, const std::string& seed) {
    for (const fs::path& child : ListFolder(folder)) {
        const std::string path = prefix + "/" + child.filename().string();
        const fs::path ending = child.extension();
        if (!fs::is_directory(child)) {
            outputs[path] = ReadSource(child);
        } else if (ending == ".ferro3d" || (!ending.empty() && HoldsManifest(child))) {
            outputs[path] = PackBundle(path.substr(1), child, ReadTree(child));
        } else if (ending == ".pak") {
            outputs[path] = WriteZip(ReadTree(child), seed);
        } else {
            Collect(outputs, child, path, seed);
        }
    }
}

/// The number in one of the version files, which is added with `least` when the source has none.
int TakeNumber(Outputs& outputs, const fs::path& source, const std::string& path, int least) {
    const Bytes& content = outputs.try_emplace(path, ToBytes(std::to_string(least))).first->second;
    const std::optional<int32_t> number = ParseInt(AsText(content));
    if (!number || *number < least) {
        throw DataError(fmt::format("{}{}: it must hold a whole number from {} up", source.string(), path, least));
    }
    return *number;
}

struct Listed {
    int version;
    std::string md5;
};

TextMap<Listed> ReadList(const fs::path& file) {
    TextMap<Listed> listed;
    if (file.empty()) return listed;
    const Bytes content = ReadSource(file);
    try {
        const Json list = Json::Parse(AsText(content));
        for (const auto& [path, entry] : list.AsObject()) {
            listed[path] = {entry["version"].AsInt(), entry["md5"].AsString()};
        }
    } catch (const DataError& failure) {
        throw DataError(fmt::format("{}: {}", file.string(), failure.what()));
    }
    return listed;
}

/// The version in which a file last changed: `version`, unless the earlier list has it as it is.
int VersionOf(const std::string& path, const std::string& md5, const TextMap<Listed>& base, int version,
              const PackOptions& options) {
    const auto earlier = base.find(path);
    if (earlier == base.end()) return version;
    if (earlier->second.md5 == md5) return earlier->second.version;
    if (earlier->second.version < version) return version;
    throw DataError(fmt::format("{}{}: it has changed, but the version is not above {}", options.source.string(), path,
                                earlier->second.version));
}

void AddLists(Outputs& outputs, const PackOptions& options) {
    const int version = TakeNumber(outputs, options.source, kVersionFile, 1);
    TakeNumber(outputs, options.source, kLevelFile, 0);
    const TextMap<Listed> base = ReadList(options.baseList);

    Json::Members list;
    Json::Array changed;
    for (const auto& [path, content] : outputs) {
        // These two describe a package, and a client reads them from nowhere else.
        if (options.server && (path == kVersionFile || path == kLevelFile)) continue;
        const std::string md5 = Hashes::MD5Buffer(content);
        const int own = VersionOf(path, md5, base, version, options);
        list.emplace_back(path, Json::Members{{"size", content.size()}, {"version", own}, {"md5", md5}});
        if (!base.contains(path) || base.at(path).md5 != md5) changed.emplace_back(path);
    }

    const std::string remote = "/version/remote/" + options.platform;
    outputs[options.server ? remote + "_remote_file.json" : kPackageList] = ToBytes(Json(std::move(list)).ToText(1));
    if (options.server) outputs[remote + "_remain_file.json"] = ToBytes(Json(std::move(changed)).ToText(1));
}

bool IsSameFolder(const fs::path& a, const fs::path& b) {
    std::error_code failure;
    if (fs::equivalent(a, b, failure)) return true;
    return fs::weakly_canonical(fs::absolute(a)) == fs::weakly_canonical(fs::absolute(b));
}

// The web's files are named by their versions and may be cached for ever, so the earlier ones are left where they are.
void WriteWebFolders(const Outputs& served, const fs::path& folder, const Outputs& builtIn,
                     const fs::path& builtInFolder, const std::string& kind) {
    if (IsSameFolder(folder, builtInFolder)) {
        Outputs all = served;
        for (const auto& [path, content] : builtIn) all[path] = content;
        OutputFolder(folder, kind, true).Write(all);
        return;
    }
    // Both are checked before either is written. They are taken in one order, so that two runs that name them the
    // other way round do not wait for each other.
    const bool outFirst =
        fs::weakly_canonical(fs::absolute(folder)) < fs::weakly_canonical(fs::absolute(builtInFolder));
    OutputFolder taken(outFirst ? folder : builtInFolder, kind, true);
    OutputFolder next(outFirst ? builtInFolder : folder, kind, true);
    OutputFolder& out = outFirst ? taken : next;
    OutputFolder& builtInOut = outFirst ? next : taken;
    out.Check(served);
    builtInOut.Check(builtIn);
    out.Write(served);
    builtInOut.Write(builtIn);
}

void WriteForTheWeb(Outputs outputs, std::string_view seed, const PackOptions& options) {
    const int version = TakeNumber(outputs, options.source, kVersionFile, 1);
    const TextMap<Listed> base = ReadList(options.baseList);
    std::map<std::string, VersionedFile> files;
    Outputs keyFiles;
    for (auto& [path, content] : outputs) {
        // Only the phone's update reads these.
        if (path == kPackageList || path.starts_with("/version/")) continue;
        // The client looks for the seed among its built-in resources, and a web server would show it to anyone.
        if (!seed.empty() && AsText(content) == seed) {
            keyFiles[path] = std::move(content);
            continue;
        }
        const int own = VersionOf(path, Hashes::MD5Buffer(content), base, version, options);
        files[path] = {std::move(content), own};
    }
    WebLayout layout = WebLayout::Of(files, options.platform);
    for (auto& [path, content] : keyFiles) layout.builtIn[path] = std::move(content);
    WriteWebFolders(layout.served, options.output, layout.builtIn, options.webBuiltIn, options.platform + " web");
}

/// The folder of the shader library that the source or the last overlay that has one gives, if that is a folder.
fs::path OwnShaderLibrary(const PackOptions& options, const std::string& library) {
    fs::path own;
    for (const fs::path& root : options.overlays) {
        if (fs::exists(root / library)) own = root / library;
    }
    if (own.empty() && fs::exists(options.source / library)) own = options.source / library;
    return fs::is_directory(own) ? own : fs::path();
}

}  // namespace

void Pack(const PackOptions& options) {
    const std::string seed(options.seedFile.empty() ? "" : AsText(ReadSource(options.seedFile)));
    Outputs outputs;
    Collect(outputs, options.source, "", seed);
    for (const fs::path& overlay : options.overlays) Collect(outputs, overlay, "", seed);
    // Without it a package never starts. An update server offers it only when it is given, and the web's layout takes
    // it from the package that it is made of.
    const std::string library = fmt::format("assetbundle/{}/shader/shaderEX.ferro3d", options.platform);
    const bool isPackage = !options.server && options.webBuiltIn.empty();
    if (!options.shaders.empty() || (isPackage && !outputs.contains("/" + library))) {
        outputs["/" + library] = PackShaderLibrary(library, options.shaders);
    } else if (const fs::path own = OwnShaderLibrary(options, library); !own.empty()) {
        CheckHoldsShaders(own);
    }
    if (!options.webBuiltIn.empty()) return WriteForTheWeb(std::move(outputs), seed, options);
    AddLists(outputs, options);
    // A package and an update server's files may share a folder; each run takes away only what its kind wrote.
    WriteOutputs(outputs, options.output, options.server ? options.platform + " server" : options.platform);
}

}  // namespace ferro
