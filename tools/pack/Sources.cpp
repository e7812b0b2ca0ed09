/*
 * Reads content folders into lists of named files, and completes and checks such a list before it
 * is zipped as a bundle. Reading a tree and searching it for the output folder both go through
 * ListFolder, so they meet the same children in the same order. For a bundle, the list first gets
 * its description at the front, then its assets are decoded as a test, and the zip is made last; a
 * shader library gets an index of its shaders before these steps. Folders are compared by device
 * and inode instead of by path, so that links and mounts do not hide that two paths lead to one
 * folder.
 */
#include "Sources.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "platform/engine/base/Files.h"
#include "platform/engine/content/BundleFiles.h"
#include "platform/engine/content/EmbeddedFiles.h"
#include "platform/engine/render/ShaderFiles.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNoShader = "it holds no shader, and a package without them never starts";

// Deflating these gains nothing, and inflating them would cost time at every load.
constexpr std::string_view kCompressedEndings[] = {".png", ".jpg", ".jpeg", ".webp", ".ogg", ".mp4"};

[[noreturn]] void Reject(const fs::path& file, std::string_view reason) {
    throw DataError(fmt::format("{}: {}", file.string(), reason));
}

/// Runs `step`, and blames the file for what it throws.
template <class Step>
void Blaming(const fs::path& file, Step&& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        Reject(file, failure.what());
    }
}

// Where the built-in shaders lie among the program's own files, as in resources/.
constexpr std::string_view kBuiltInShaders = "shaders/";

bool Compresses(const fs::path& file) {
    // The ending is compared in lower case, so "A.PNG" is stored as it is, just like "a.png".
    return std::ranges::count(kCompressedEndings, ToLower(file.extension().native())) == 0;
}

// `relative` is empty at the top and grows with each level, so the file b.png in the folder a is
// named "a/b.png". A folder gets no entry of its own, so an empty one leaves no trace in the list.
void ReadInto(std::vector<ZipFile>& files, const fs::path& folder, const fs::path& relative) {
    for (const fs::path& child : ListFolder(folder)) {
        const fs::path name = relative / child.filename();
        if (fs::is_directory(child)) {
            ReadInto(files, child, name);
        } else {
            files.push_back({name.generic_string(), ReadSource(child), Compresses(child)});
        }
    }
}

/// The program's own shaders, as ReadTree reads them from resources/shaders.
std::vector<ZipFile> ReadBuiltInShaders() {
    std::vector<ZipFile> files;
    for (const EmbeddedFile& file : EmbeddedFiles()) {
        if (!file.path.starts_with(kBuiltInShaders)) continue;
        const fs::path name(file.path.substr(kBuiltInShaders.size()));
        // ListFolder leaves out hidden files and folders, so a dot at the start of any part of the
        // name has to rule out an embedded file too.
        if (std::ranges::any_of(name, [](const fs::path& part) { return part.native().starts_with('.'); })) continue;
        files.push_back({name.generic_string(), Bytes(file.content.begin(), file.content.end()), Compresses(name)});
    }
    // Folder by folder, as a walk of the tree gives them.
    std::ranges::sort(files, [](const ZipFile& a, const ZipFile& b) { return fs::path(a.name) < fs::path(b.name); });
    return files;
}

bool Contains(const std::vector<FolderId>& ids, const std::optional<FolderId>& id) {
    return id && std::ranges::count(ids, *id) > 0;
}

/// `way` holds the folders from the top down to `folder`.
std::optional<Reaching> FindBelow(const fs::path& folder, std::vector<FolderId>& way,
                                  const std::vector<FolderId>& around, const std::set<FolderId>& inside) {
    for (const fs::path& child : ListFolder(folder)) {
        const std::optional<FolderId> id = IdOf(child);
        if (!id) continue;
        std::error_code failure;
        const bool isLink = fs::is_symlink(child, failure);
        // This comes before the test for a loop, so a link to a folder that holds both itself and
        // the output is returned as reaching the output, not refused.
        if (Contains(around, id) || inside.contains(*id)) return Reaching{child, isLink};
        if (Contains(way, id)) {
            Reject(child, fmt::format("this {} leads back to {}, which holds it", isLink ? "link" : "folder",
                                      fs::canonical(child, failure).string()));
        }
        // `way` holds just the folders that are open at this moment. Two links side by side to one
        // folder are therefore no loop, and that folder is walked once for each, while a link to a
        // folder further up is caught before the recursion could run without end.
        way.push_back(*id);
        const std::optional<Reaching> found = FindBelow(child, way, around, inside);
        way.pop_back();
        if (found) return found;
    }
    return std::nullopt;
}

/// Puts the description first, with the bundle's name in it, and after it the files of its "order".
void Describe(const std::string& name, std::vector<ZipFile>& files) {
    // A bundle without a description file starts from an empty object, so it still gets a
    // description that holds its name.
    Json description = Json::Members();
    if (const auto given = std::ranges::find(files, BundleFiles::kDescription, &ZipFile::name); given != files.end()) {
        description = Json::Parse(AsText(given->content));
        if (!description.IsObject()) throw DataError("it holds no object");
        files.erase(given);
    }
    // A bundle that is opened from memory has no other way to know the name that references use.
    if (description["name"].IsNull()) description.Set("name", name);

    // Files before `next` have their final place. With files a, b, c and the order c, a, the first
    // turn moves c to the front and gives c, a, b, and the second finds a already in place; b
    // keeps its place after them. As the search starts at `next`, a path that is listed twice is
    // refused the second time.
    auto next = files.begin();
    for (const Json& path : description["order"].AsArray()) {
        const auto file = std::ranges::find(next, files.end(), path.AsString(), &ZipFile::name);
        if (file == files.end())
            throw DataError(fmt::format("\"order\" lists no further file \"{}\"", path.AsString()));
        std::rotate(next++, file, file + 1);
    }
    for (const auto& [path, options] : description["files"].AsObject()) {
        if (std::ranges::count(files, path, &ZipFile::name) == 0) {
            throw DataError(fmt::format("there is no file \"{}\"", path));
        }
    }
    files.insert(files.begin(), {std::string(BundleFiles::kDescription), ToBytes(description.ToText())});
}

/// Returns the files that are no assets and that no asset has read.
std::vector<std::string> Check(const fs::path& folder, const std::vector<ZipFile>& files) {
    std::vector<std::string> paths;
    std::set<std::string> seen;
    uint64_t total = 0;
    for (const ZipFile& file : files) {
        // Names are compared in lower case, so "Icon.png" and "icon.png" in one folder are
        // refused, and so is the same name given twice.
        if (!seen.insert(ToLower(file.name)).second) Reject(folder / file.name, "another file differs only in case");
        paths.push_back(file.name);
        total += file.content.size();
    }
    Blaming(folder, [&] { BundleFiles::CheckContentSize(total); });

    // The bundle's reader marks a file here whenever its content is asked for, including while
    // another file is decoded. The reader refers to this vector and to `files`, so both have to
    // outlive the bundle.
    std::vector<bool> wasRead(files.size());
    std::optional<BundleFiles> bundle;
    Blaming(folder, [&] {
        bundle.emplace("", paths, [&](size_t index) {
            wasRead[index] = true;
            return files[index].content;
        });
    });

    bool holdsNamedAssets = false;
    for (size_t i = 0; i < files.size(); ++i) {
        const Importer* importer = bundle->GetFiles()[i].importer;
        // A file without an importer is not decoded by itself. It counts as used only if the
        // bundle asked for its content on some other occasion.
        if (!importer) continue;
        holdsNamedAssets |= importer->GetYield() == Importer::Yield::NamedAssets;
        Blaming(folder / paths[i], [&] { bundle->Decode(i); });
    }
    const std::string& main = bundle->GetMainName();
    // The main name can be checked against the bundle's files only when no importer yields named
    // assets; with one, the check is left out.
    if (!main.empty() && !holdsNamedAssets && bundle->Match(main).empty()) {
        Reject(folder / BundleFiles::kDescription, fmt::format("there is no asset \"{}\"", main));
    }

    std::vector<std::string> unused;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!wasRead[i]) unused.push_back(paths[i]);
    }
    return unused;
}

bool IsShader(const ZipFile& file) {
    return file.name.ends_with(".shader");
}

ZipFile IndexShaders(const fs::path& folder, const std::vector<ZipFile>& files) {
    Json::Array names;
    Json::Array paths;
    for (const ZipFile& file : files) {
        if (!IsShader(file)) continue;
        const std::string_view name = ShaderFiles::NameIn(AsText(file.content));
        // The index maps names to files, so a name has to stand for one shader. The two arrays run
        // in parallel: the shader at some place in `names` is found in the file at the same place
        // in `paths`.
        if (std::ranges::count(names, Json(name)) > 0) {
            Reject(folder / file.name, fmt::format("another shader is called \"{}\" too", name));
        }
        names.emplace_back(name);
        paths.emplace_back(file.name);
    }
    if (names.empty()) Reject(folder, kNoShader);
    const Json index = Json::Members{{"type", "ShaderEXConfig"}, {"shaderNames", names}, {"shaderPaths", paths}};
    return {"ShaderEXConfig.asset.json", ToBytes(index.ToText(1))};
}

}  // namespace

Bytes ReadSource(const fs::path& file) {
    std::optional<Bytes> content = ReadFile(file);
    if (!content) Reject(file, "it cannot be read");
    return std::move(*content);
}

std::vector<fs::path> ListFolder(const fs::path& folder) {
    std::error_code failure;
    std::vector<fs::path> children;
    for (const fs::directory_entry& child : fs::directory_iterator(folder, failure)) {
        if (!child.path().filename().native().starts_with('.')) children.push_back(child.path());
    }
    // When the folder cannot be opened, the iterator starts at its end and the loop does not run,
    // so without this test the folder would pass for an empty one.
    if (failure) Reject(folder, failure.message());
    // The system lists a folder in no set order; sorting makes the order of the packed files, and
    // which error is met first, the same on each run.
    std::ranges::sort(children);
    return children;
}

std::optional<FolderId> IdOf(const fs::path& path) {
    struct stat status {};
    // stat follows links, so a link to a folder gives the id of the folder it leads to. For a
    // file, a missing path or a broken link there is no id.
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    return FolderId{status.st_dev, status.st_ino};
}

std::vector<FolderId> IdsAround(const fs::path& path) {
    std::vector<FolderId> ids;
    // For /a/out where out does not exist yet, this gives the ids of /a and of the root. The root
    // is its own parent, which ends the loop; a relative path ends it by becoming empty.
    for (fs::path way = path;; way = way.parent_path()) {
        if (const std::optional<FolderId> id = IdOf(way)) ids.push_back(*id);
        if (way == way.parent_path() || way.empty()) return ids;
    }
}

std::set<FolderId> IdsInside(const fs::path& path) {
    std::set<FolderId> ids;
    std::error_code failure;
    // Links are not followed, but mounts are: a folder that is mounted inside is inside.
    for (fs::recursive_directory_iterator entry(path, fs::directory_options::skip_permission_denied, failure), end;
         !failure && entry != end; entry.increment(failure)) {
        // is_directory follows links, so links have to be ruled out first. The folder at `path` is
        // not among the results, and a path that does not exist gives an empty set.
        if (!entry->is_symlink(failure) && entry->is_directory(failure)) {
            if (const std::optional<FolderId> id = IdOf(entry->path())) ids.insert(*id);
        }
    }
    return ids;
}

std::optional<Reaching> FindFolderReaching(const fs::path& folder, const std::vector<FolderId>& around,
                                           const std::set<FolderId>& inside) {
    const std::optional<FolderId> top = IdOf(folder);
    if (!top) Reject(folder, "it is no folder");
    // The top folder is on the way from the start, so a link further down that leads back to it is
    // refused as well.
    std::vector<FolderId> way = {*top};
    return FindBelow(folder, way, around, inside);
}

std::vector<ZipFile> ReadTree(const fs::path& folder) {
    std::vector<ZipFile> files;
    ReadInto(files, folder, {});
    return files;
}

Bytes PackBundle(const std::string& name, const fs::path& folder, std::vector<ZipFile> files) {
    // The description has to be in place before Check, which builds the bundle from the list just
    // as it will be zipped.
    Blaming(folder / BundleFiles::kDescription, [&] { Describe(name, files); });
    if (const std::vector<std::string> unused = Check(folder, files); !unused.empty()) {
        Reject(folder / unused.front(), "no kind of asset has this ending, and no other file uses it");
    }
    return WriteZip(files);
}

void CheckHoldsShaders(const fs::path& folder) {
    if (std::ranges::none_of(ReadTree(folder), IsShader)) Reject(folder, kNoShader);
}

Bytes PackShaderLibrary(const std::string& name, const fs::path& given) {
    // Without a given folder this path serves error messages alone, as the files then come from
    // the program itself.
    const fs::path folder = given.empty() ? fs::path("resources/shaders") : given;
    std::vector<ZipFile> files = given.empty() ? ReadBuiltInShaders() : ReadTree(folder);
    // The index is added before Describe and Check, so an "order" may name it and it is checked
    // with the rest. A folder that brings its own file of that name is refused there as a
    // duplicate.
    files.push_back(IndexShaders(folder, files));
    Describe(name, files);
    // Include files are there for the shaders of other bundles too, so one that is unused here is no mistake.
    Check(folder, files);
    return WriteZip(files);
}

}  // namespace ferro
