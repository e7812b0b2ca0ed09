/*
 * Writes a set of outputs, keyed by paths that start with a slash, into one folder and removes
 * what an earlier run of the same kind wrote there and this one does not. A record file in the
 * folder keeps, for each kind of run, the size and MD5 of its files, by which later runs know them
 * again. The constructor opens and locks the folder if it exists; Write checks everything, makes a
 * missing folder and checks again, then saves the record both before and after it changes the
 * recorded files. The checks fill sets of paths that the later steps read, so their order counts.
 */
#include "OutputFolder.h"

#include <fmt/format.h>

#include <cstring>

#include "Names.h"
#include "core/Hashes.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

// Hidden, so that packing this folder again does not take it in.
constexpr const char* kRecordName = ".ferro-pack.json";
constexpr const char* kWhatToDo = "move it away or pack into another folder";
// Such a folder holds the resource lists, but no record.
constexpr const char* kEmptyItOnce =
    "ferro-pack filled {} before it kept a record there, so empty it once or pack into another folder";
constexpr std::string_view kNotOurs = "ferro-pack did not write this file and does not replace it";
constexpr std::string_view kThroughALink = "ferro-pack writes nothing through a link, nor over one";

/// The parts of a resource path, or none for a path that names anything but a place below the folder.
std::optional<std::vector<std::string>> PartsOf(std::string_view path) {
    // `/a/b` gives `a` and `b`; `a/b`, `/a//b` and `/a/../b` give none.
    if (!path.starts_with('/')) return std::nullopt;
    std::vector<std::string> parts;
    for (const std::string_view part : Split(path.substr(1), '/')) {
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        parts.emplace_back(part);
    }
    return parts;
}

/// The resource lists, which only ferro-pack writes.
bool IsList(std::string_view path) {
    return path == "/pack/rawpack/local_res.json" || path.starts_with("/version/remote/");
}

std::string_view ParentOf(std::string_view path) {
    return path.substr(0, path.rfind('/'));
}

}  // namespace

// None means that what the file held is not known. A negative size is turned down before the cast
// would make it a huge one.
std::optional<OutputFolder::Content> OutputFolder::ContentIn(const Json& entry) {
    const Json& size = entry["size"];
    const Json& md5 = entry["md5"];
    if (!size.IsInteger() || size.AsInt64() < 0 || !md5.IsString()) return std::nullopt;
    return Content{static_cast<uintmax_t>(size.AsInt64()), md5.AsString()};
}

OutputFolder::Content OutputFolder::Content::Of(ByteView bytes) {
    return {bytes.size(), Hashes::MD5Buffer(bytes)};
}

// After a run was cut short, the file may hold its earlier content or the one that was being
// written, so either matches. With neither known, nothing does.
bool OutputFolder::Written::Holds(ByteView bytes) const {
    const auto matches = [&](const std::optional<Content>& content) {
        return content && content->size == bytes.size() && content->md5 == Hashes::MD5Buffer(bytes);
    };
    return matches(written) || matches(writing);
}

OutputFolder::OutputFolder(fs::path folder, std::string kind, bool keepsEarlier)
    : mFolder(std::move(folder)), mKind(std::move(kind)), mKeepsEarlier(keepsEarlier) {
    // A folder that is not there yet holds nothing to check; it is made, and held, only when there is something to
    // write, so that a refused run leaves no trace. Its path is looked up here alone, so that each check and each
    // write reach the same folder.
    fs::path above = mFolder;
    // Goes up from the folder to the nearest one that exists. For `/srv/out/a` with only `/srv`
    // there, mAbove becomes `/srv` and mMissing `out`, `a`; inserting at the front keeps them in
    // the order in which MakeFolder makes them.
    for (;;) {
        const fs::path opened = above.empty() ? fs::path(".") : above;
        if (std::optional<FolderHandle> found = FolderHandle::Open(opened)) {
            (mMissing.empty() ? mHandle : mAbove) = std::move(found);
            break;
        }
        // The root is its own parent, so the loop would not end there.
        if (above.empty() || above == above.root_path()) break;
        // A trailing separator leaves an empty last part.
        if (!above.filename().empty()) mMissing.insert(mMissing.begin(), above.filename());
        above = above.parent_path();
    }
    if (!mHandle && !mAbove) {
        throw std::system_error(ENOENT, std::generic_category(), "cannot open " + mFolder.string());
    }
    if (mHandle) Hold();
}

void OutputFolder::Hold() {
    if (mHandle->Hold(false)) return;
    EngineLog::Warning("ferro-pack: {} is in use by another run; waiting until it is done", mFolder.string());
    mHandle->Hold(true);
}

void OutputFolder::MakeFolder() {
    FolderHandle folder = std::move(*mAbove);
    mAbove.reset();
    for (const std::string& name : mMissing) folder = folder.MakeChild(name);
    mMissing.clear();
    mHandle = std::move(folder);
    Hold();
}

// None means that nothing has the record's name. A link, a folder or a failed read throws instead,
// for a run that took them for a missing record would forget which files are ferro-pack's.
std::optional<Bytes> OutputFolder::ReadRecordFile() const {
    const std::optional<struct stat> status = mHandle->Status(kRecordName);
    if (!status) return std::nullopt;
    std::string reason = S_ISLNK(status->st_mode) ? "it is a link" : "it is no file";
    try {
        if (std::optional<Bytes> content = mHandle->Read(kRecordName)) return content;
    } catch (const std::system_error& failure) {
        reason = failure.code().message();
    }
    throw DataError(fmt::format("{}: the record of what ferro-pack wrote cannot be read: {}",
                                mHandle->Shown(kRecordName).string(), reason));
}

void OutputFolder::ReadRecord() {
    mRecord.clear();
    const std::optional<Bytes> content = ReadRecordFile();
    mHasRecord = content.has_value();
    if (!content) return;
    try {
        const Json record = Json::Parse(AsText(*content));
        if (!record.IsObject()) throw DataError("it holds no object");
        for (const auto& [kind, entries] : record.AsObject()) {
            Files& files = mRecord[kind];
            const auto add = [&](const std::string& path, Written entry) {
                if (HoldsControlCharacters(path)) throw DataError("it names a file with a control character");
                files[path] = std::move(entry);
            };
            // Older records hold the names alone.
            if (entries.IsArray()) {
                // These entries get neither content, so Holds is false for them and Plan leaves
                // such files in place, while CheckPath still lets them be replaced.
                for (const Json& path : entries.AsArray()) add(path.AsString(), {});
            } else if (entries.IsObject()) {
                for (const auto& [path, entry] : entries.AsObject()) {
                    add(path, {ContentIn(entry), entry.IsObject() ? ContentIn(entry["writing"]) : std::nullopt});
                }
            } else {
                throw DataError(fmt::format("the files of \"{}\" are neither a list nor an object", kind));
            }
        }
    } catch (const DataError& failure) {
        throw DataError(fmt::format("{}: {}", mHandle->Shown(kRecordName).string(), failure.what()));
    }
}

void OutputFolder::WriteRecord() const {
    const auto toJson = [](const Content& content) {
        return Json::Members{{"size", static_cast<int64_t>(content.size)}, {"md5", content.md5}};
    };
    Json::Members kinds;
    for (const auto& [kind, files] : mRecord) {
        Json::Members entries;
        for (const auto& [path, entry] : files) {
            Json::Members members = entry.written ? toJson(*entry.written) : Json::Members();
            if (entry.writing) members.emplace_back("writing", toJson(*entry.writing));
            entries.emplace_back(path, std::move(members));
        }
        kinds.emplace_back(kind, std::move(entries));
    }
    mHandle->Replace(kRecordName, ToBytes(Json(std::move(kinds)).ToText(1)), true);
}

bool OutputFolder::IsNamed(const std::string& path, const std::string* except) const {
    return std::ranges::any_of(
        mRecord, [&](const auto& kind) { return (!except || kind.first != *except) && kind.second.contains(path); });
}

// Opens the folders on the way to the path, the last part left out: for `/a/b/c` the handles of
// `a` and `b`. An empty way means that the file lies directly in the output folder; none means
// that a folder is missing, is a link or is no folder.
std::optional<OutputFolder::Way> OutputFolder::Reach(const std::string& path) const {
    const auto parts = PartsOf(path);
    if (!parts) return std::nullopt;
    Way way;
    for (size_t i = 0; i + 1 < parts->size(); ++i) {
        std::optional<FolderHandle> next = (way.empty() ? *mHandle : way.back()).Child((*parts)[i]);
        if (!next) return std::nullopt;
        way.push_back(std::move(*next));
    }
    return way;
}

std::optional<Bytes> OutputFolder::ReadAt(const std::string& path) const {
    const std::optional<Way> way = Reach(path);
    if (!way) return std::nullopt;
    return (way->empty() ? *mHandle : way->back()).Read(PartsOf(path)->back());
}

// Sorts the files that this kind recorded and does not write again: unchanged ones go to mRemoved,
// changed ones to mLeft, and those where no regular file is found to mGone. Nothing is removed
// yet, but CheckPath relies on mRemoved. A run that keeps earlier files sorts none.
void OutputFolder::Plan(const Outputs& outputs) {
    mRemoved.clear();
    mLeft.clear();
    mGone.clear();
    if (mKeepsEarlier) return;
    for (const auto& [path, written] : mRecord[mKind]) {
        // Written again, or another kind of run counts on it.
        if (outputs.contains(path) || IsNamed(path, &mKind) || !PartsOf(path)) continue;
        std::optional<Bytes> content;
        try {
            content = ReadAt(path);
        } catch (const std::system_error&) {
            // One that cannot be read cannot be shown to be unchanged.
            mLeft.insert(path);
            continue;
        }
        if (!content) {
            mGone.insert(path);
        } else {
            (written.Holds(*content) ? mRemoved : mLeft).insert(path);
        }
    }
}

// `/a/x.json.42.part` counts as left behind if `/a/x.json` is written now or recorded for some
// kind; the record's own side file counts too. Any other file with such an ending is treated as
// foreign. Reads mWrites and mRecord, so both must be filled before.
bool OutputFolder::IsLeftSideFile(const std::string& path) const {
    const std::string_view folder = ParentOf(path);
    const std::optional<std::string> owner = SideFileOwner(std::string_view(path).substr(folder.size() + 1));
    if (!owner) return false;
    const std::string named = fmt::format("{}/{}", folder, *owner);
    return mWrites.contains(named) || IsNamed(named) || named == fmt::format("/{}", kRecordName);
}

// A folder counts as going only if every entry below it, at any depth, is a file to be removed or
// a left side file. With only `/a/b` in `/a` and that in mRemoved, an output `/a` is accepted.
bool OutputFolder::WillBeGone(const FolderHandle& folder, const std::string& name, const std::string& path) const {
    const std::optional<struct stat> status = folder.Status(name);
    if (!status) return true;
    if (S_ISREG(status->st_mode)) return mRemoved.contains(path) || IsLeftSideFile(path);
    const std::optional<FolderHandle> child = S_ISDIR(status->st_mode) ? folder.Child(name) : std::nullopt;
    if (!child) return false;
    const std::vector<std::string> names = child->List();
    // all_of holds for no entries, so an empty folder has to be ruled out by itself.
    return !names.empty() && std::ranges::all_of(names, [&](const std::string& entry) {
        return WillBeGone(*child, entry, path + "/" + entry);
    });
}

void OutputFolder::Refuse(const FolderHandle& folder, const std::string& name, std::string_view reason) const {
    const std::string whatToDo = mFilledWithoutRecord ? fmt::format(kEmptyItOnce, mFolder.string()) : kWhatToDo;
    throw DataError(fmt::format("{}: {}; {}", folder.Shown(name).string(), reason, whatToDo));
}

// Walks down to the output's place and throws at the first entry that may not give way. Needs
// CheckNames first, since PartsOf is used without asking whether it gave anything. Only a path
// whose standing file may be replaced goes into mReplaced; for the others WriteAt replaces
// nothing, so that a file which appears after this check makes the write fail.
void OutputFolder::CheckPath(const std::string& path, ByteView content) {
    const std::vector<std::string> parts = *PartsOf(path);
    Way way;
    std::string reached;
    for (size_t i = 0; i < parts.size(); ++i) {
        const FolderHandle& folder = way.empty() ? *mHandle : way.back();
        const std::string& name = parts[i];
        reached += "/" + name;
        const bool isLast = i + 1 == parts.size();
        const std::optional<struct stat> status = folder.Status(name);
        if (!status) return;
        if (S_ISLNK(status->st_mode)) Refuse(folder, name, kThroughALink);
        if (!isLast && S_ISDIR(status->st_mode)) {
            std::optional<FolderHandle> next = folder.Child(name);
            if (!next) Refuse(folder, name, kThroughALink);
            way.push_back(std::move(*next));
            continue;
        }
        if (WillBeGone(folder, name, reached)) return;
        if (!isLast) Refuse(folder, name, "a folder of the output would take its place");
        if (S_ISDIR(status->st_mode)) Refuse(folder, name, "a file of the output would take this folder's place");
        // A file that holds what this run writes is its own, whatever the record says: a run may have been cut short
        // before it wrote the record again.
        const auto holds = [&] {
            const std::optional<Bytes> standing = folder.Read(name);
            return standing && standing->size() == content.size() &&
                   std::memcmp(standing->data(), content.data(), content.size()) == 0;
        };
        // A record of another kind will do as well, and then the file may hold anything. It is
        // read only where no record names it.
        if (!IsNamed(path) && !holds()) Refuse(folder, name, kNotOurs);
        mReplaced.insert(path);
    }
}

void OutputFolder::CheckNames(const Outputs& outputs) const {
    const size_t longest = LongestName(mHandle ? *mHandle : *mAbove);
    for (const std::string& name : mMissing) {
        if (name.size() > longest) {
            throw DataError(fmt::format("{}: the name {} is too long: the folder takes names of up to {} bytes",
                                        mFolder.string(), name, longest));
        }
    }
    for (const auto& [path, content] : outputs) {
        // Such a name would make the record unreadable.
        if (HoldsControlCharacters(path)) {
            throw DataError(fmt::format("{}: its name holds a control character", Printable(path)));
        }
        const auto parts = PartsOf(path);
        if (!parts) throw DataError(fmt::format("{}: no file below {} has this name", path, mFolder.string()));
        // The file is written first under the name of its side file.
        for (size_t i = 0; i < parts->size(); ++i) {
            const std::string& part = (*parts)[i];
            // With a limit of 255 bytes a folder may use all of them, but a file only 242, as its
            // side file adds up to 13.
            const size_t length = i + 1 == parts->size() ? LongestSideFileName(part) : part.size();
            if (length <= longest) continue;
            throw DataError(
                fmt::format("{}{}: the name is too long: the folder takes names of up to {} bytes, and "
                            "ferro-pack needs {} for it",
                            mFolder.string(), path, longest, length));
        }
    }
}

// Changes nothing in the folder, so a run that is refused here leaves it as it was. The order
// counts: Plan and CheckPath read the record, and WillBeGone and IsLeftSideFile read mRemoved and
// mWrites. Without a folder only the names can be checked.
void OutputFolder::Check(const Outputs& outputs) {
    CheckNames(outputs);
    if (!mHandle) return;
    ReadRecord();
    mWrites.clear();
    for (const auto& [path, content] : outputs) mWrites.insert(path);
    Plan(outputs);
    mFilledWithoutRecord = !mHasRecord && std::ranges::any_of(mWrites, [&](const std::string& path) {
        return IsList(path) && ReadAt(path).has_value();
    });
    mReplaced.clear();
    for (const auto& [path, content] : outputs) CheckPath(path, content);
}

// Relies on the lock: without it the side file of a run still at work could be taken for one left
// behind.
void OutputFolder::RemoveLeftSideFiles() const {
    // The empty name is the output folder itself, where the record's own side file may lie.
    std::set<std::string> folders = {""};
    for (const auto& [kind, files] : mRecord) {
        for (const auto& [path, entry] : files) folders.emplace(ParentOf(path));
    }
    for (const std::string& path : mWrites) folders.emplace(ParentOf(path));
    for (const std::string& folder : folders) {
        // The way to a file in it ends with the folder itself.
        const std::optional<Way> way = Reach(folder + "/-");
        if (!way) continue;
        const FolderHandle& handle = way->empty() ? *mHandle : way->back();
        for (const std::string& name : handle.List()) {
            if (IsLeftSideFile(folder + "/" + name)) handle.RemoveFile(name);
        }
    }
}

// Goes from the innermost folder outwards: for `/a/b/c` it removes `b` from `a`, then `a` from the
// output folder, and stops at the first that does not go. The output folder itself stays.
void OutputFolder::RemoveEmptied(const std::string& path, const Way& way) const {
    const std::vector<std::string> parts = *PartsOf(path);
    for (size_t i = way.size(); i-- > 0;) {
        const FolderHandle& holder = i == 0 ? *mHandle : way[i - 1];
        if (!holder.RemoveIfEmpty(parts[i])) return;
    }
}

void OutputFolder::RemoveEarlier() {
    Files& files = mRecord[mKind];
    for (const std::string& path : mRemoved) {
        const Written& written = files.at(path);
        const std::optional<Way> way = Reach(path);
        const FolderHandle* holder = !way ? nullptr : way->empty() ? &*mHandle : &way->back();
        // What it holds now, since it was looked at before.
        if (holder && holder->RemoveIf(PartsOf(path)->back(), [&](ByteView now) { return written.Holds(now); })) {
            RemoveEmptied(path, *way);
        } else {
            mLeft.insert(path);
        }
        // Either way the path leaves the record, so a file left in place counts from then on as
        // not ferro-pack's.
        files.erase(path);
    }
    // Their files went earlier, for instance in a run cut short before it reached the folders,
    // which may now be empty.
    for (const std::string& path : mGone) {
        if (const std::optional<Way> way = Reach(path)) RemoveEmptied(path, *way);
    }
}

void OutputFolder::WriteAt(const std::string& path, ByteView content) const {
    const std::vector<std::string> parts = *PartsOf(path);
    std::optional<FolderHandle> folder;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const FolderHandle& holder = folder ? *folder : *mHandle;
        // Put there since the check, for the handle refuses to go through it anyway.
        const std::optional<struct stat> status = holder.Status(parts[i]);
        if (status && S_ISLNK(status->st_mode)) {
            throw DataError(fmt::format("{}: {}", holder.Shown(parts[i]).string(), kThroughALink));
        }
        folder = holder.MakeChild(parts[i]);
    }
    (folder ? *folder : *mHandle).Replace(parts.back(), content, mReplaced.contains(path));
}

void OutputFolder::ForEachEntryOf(const std::map<std::string, Content>& contents,
                                  const std::function<void(const std::string&, Written&, const Content&)>& act) {
    // Goes through every kind, since one file may be recorded by several and all must learn its
    // new content.
    for (auto& [kind, entries] : mRecord) {
        for (const auto& [path, content] : contents) {
            if (const auto entry = entries.find(path); entry != entries.end()) act(path, entry->second, content);
        }
    }
}

// Settles an entry that a run cut short left with both contents. Say it was A, B was being written
// and the disk holds B: if this run now writes C, the entry must become B and C. Were it left as A
// and C, a further interruption could leave a file that the record does not know.
void OutputFolder::TakeWhatWasWritten(const std::string& path, Written& entry) const {
    if (!entry.writing || entry.writing == entry.written) return;
    std::optional<Bytes> content;
    try {
        content = ReadAt(path);
    } catch (const std::system_error&) {
        return;
    }
    if (content && Content::Of(*content) == *entry.writing) entry.written = entry.writing;
}

void OutputFolder::Write(const Outputs& outputs) {
    // Comes before the folder is made, so names that cannot be written are refused without leaving
    // one behind.
    Check(outputs);
    if (!mHandle) {
        MakeFolder();
        // Another run may have come first.
        Check(outputs);
    }
    RemoveLeftSideFiles();

    std::map<std::string, Content> contents;
    for (const auto& [path, content] : outputs) contents[path] = Content::Of(content);
    Files& files = mRecord[mKind];
    // A run that does not keep earlier files starts from an empty list, so those in mLeft and
    // mGone drop out of the record here.
    Files next = mKeepsEarlier ? files : Files();
    // Kept until RemoveEarlier has looked them up; if this run is cut short before that, the next
    // one still finds them recorded.
    for (const std::string& path : mRemoved) next[path] = files.at(path);
    for (const auto& [path, content] : contents) next[path] = files.contains(path) ? files.at(path) : Written();
    files = std::move(next);
    // Until the files are written, the record names what they hold and what they will hold, for every kind of run
    // that counts on them, so that a run cut short leaves nothing behind that the next one does not know as its own.
    ForEachEntryOf(contents, [&](const std::string& path, Written& entry, const Content& content) {
        TakeWhatWasWritten(path, entry);
        entry.writing = content;
    });
    WriteRecord();
    // Comes before the writes, since a removed file may stand where an output needs a folder, or
    // the other way round.
    RemoveEarlier();
    for (const auto& [path, content] : outputs) WriteAt(path, content);
    ForEachEntryOf(contents, [](const std::string&, Written& entry, const Content& content) {
        entry = {content, std::nullopt};
    });
    WriteRecord();

    if (!mLeft.empty()) {
        std::vector<std::string> left;
        // The leading slash goes, for joining an absolute path would drop mFolder.
        for (const std::string& path : mLeft) left.push_back((mFolder / path.substr(1)).string());
        EngineLog::Warning(
            "ferro-pack: left in place, since they changed after ferro-pack wrote them, the record "
            "does not say what it wrote, or a link now stands on their way: {}",
            fmt::join(left, ", "));
    }
}

void WriteOutputs(const Outputs& outputs, const fs::path& folder, const std::string& kind) {
    // The OutputFolder lives for this statement alone, and the lock goes with it.
    OutputFolder(folder, kind).Write(outputs);
}

}  // namespace ferro
