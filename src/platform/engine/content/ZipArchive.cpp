/*
 * Reads and writes ZIP data through libzip. FromFile and FromMemory both end in a State that holds
 * the open handle and the entry list built from the directory; small files take the memory path.
 * Read collects what Stream delivers, and Stream unpacks under the State's mutex, so reads of one
 * archive go one after another. WriteZip stands apart from that: it registers the files with an
 * archive over an in-memory source, lets zip_close produce the bytes and then reads them back.
 */
#include "platform/engine/content/ZipArchive.h"

#include <fmt/format.h>
#include <zip.h>

#include <array>
#include <mutex>

#include "platform/engine/base/Files.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

// A file up to this size is read whole, so that the hundreds of small bundles of a scene hold no file descriptors.
constexpr uintmax_t kSmallFileSize = 64 * 1024;
constexpr size_t kPieceSize = 32 * 1024;
// A stored size is only a claim, so no more than this is set aside on its word.
constexpr uint64_t kMaxReservation = 16 * 1024 * 1024;
// A DOS date keeps the years since 1980 from bit 9 up, the month from bit 5 and the day below
// that, so 33 is 1 January 1980.
constexpr zip_uint16_t kDosDate1980 = (1 << 5) | 1;
constexpr size_t kEndRecordSize = 22;

using ZipHandle = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using SourceHandle = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

// Owns a libzip error for the calls made before there is an archive to ask; once a zip_t exists,
// zip_strerror gives the reason instead.
struct ZipError {
    ZipError() { zip_error_init(&value); }
    ~ZipError() { zip_error_fini(&value); }

    [[noreturn]] void Throw() { throw DataError(zip_error_strerror(&value)); }

    zip_error_t value;
};

/// The archive takes the source over.
ZipHandle OpenSource(zip_source_t* source, int flags, ZipError& error) {
    // A null source means that the call which made it failed and left its reason in `error`.
    if (!source) error.Throw();
    zip_t* zip = zip_open_from_source(source, flags, &error.value);
    if (!zip) {
        // A failed open leaves the source with the caller, so it has to be freed here.
        zip_source_free(source);
        error.Throw();
    }
    return {zip, zip_discard};
}

// Only registers the file: libzip keeps a pointer to the content and reads it in zip_close, so
// `file` must live until then.
void AddFile(zip_t* zip, const ZipFile& file, const std::string& password) {
    const auto check = [&](bool done) {
        if (!done) throw DataError(fmt::format("{}: {}", file.name, zip_strerror(zip)));
    };
    zip_source_t* source = zip_source_buffer(zip, file.content.data(), file.content.size(), 0);
    check(source != nullptr);
    // Without an overwrite flag, a second file of the same name fails here.
    const zip_int64_t added = zip_file_add(zip, file.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // Only a successful add takes the source over, so it is freed before check throws.
    if (added < 0) zip_source_free(source);
    check(added >= 0);

    const auto index = static_cast<zip_uint64_t>(added);
    // A fixed date and time, or the output would depend on when it was written.
    check(zip_file_set_dostime(zip, index, 0, kDosDate1980, 0) == 0);
    check(zip_set_file_compression(zip, index, file.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0);
    if (!password.empty()) check(zip_file_set_encryption(zip, index, ZIP_EM_AES_256, password.c_str()) == 0);
}

Bytes ReadSource(zip_source_t* source) {
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) < 0 || zip_source_open(source) < 0) {
        throw DataError(zip_error_strerror(zip_source_error(source)));
    }
    Bytes content(stat.size);
    const zip_int64_t count = zip_source_read(source, content.data(), content.size());
    zip_source_close(source);
    // A failed read returns -1, which cannot match either, so one comparison covers errors and
    // short reads.
    if (count != static_cast<zip_int64_t>(content.size())) throw DataError("the archive was cut short");
    return content;
}

}  // namespace

struct ZipArchive::State {
    void ReadDirectory() {
        const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t stat;
            if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &stat) < 0) {
                throw DataError(zip_strerror(zip.get()));
            }
            // try_emplace keeps the first index under a name: with duplicates Find gives the
            // earliest entry, and the later ones are reached by index only.
            indexByName.try_emplace(stat.name, entries.size());
            entries.push_back({stat.name, stat.size});
        }
    }

    // Declared before zip and so destroyed after it, because a handle opened from memory reads
    // straight from these bytes.
    Bytes memory;
    ZipHandle zip{nullptr, zip_discard};
    std::vector<Entry> entries;
    TextMap<size_t> indexByName;
    std::string password;
    // Guards zip and password. The entries and their index stay as the constructor filled them, so
    // GetEntries and Find do without it.
    std::mutex mutex;
};

ZipArchive::ZipArchive(std::unique_ptr<State> state) : mState(std::move(state)) {
    mState->ReadDirectory();
}

ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

ZipArchive ZipArchive::FromFile(const std::filesystem::path& path, std::string password) {
    std::error_code failure;
    const uintmax_t size = std::filesystem::file_size(path, failure);
    if (failure) throw DataError(failure.message());
    if (size <= kSmallFileSize) {
        std::optional<Bytes> content = ReadFile(path);
        if (!content) throw DataError("the file cannot be read");
        return FromMemory(std::move(*content), std::move(password));
    }

    auto state = std::make_unique<State>();
    state->password = std::move(password);
    ZipError error;
    state->zip = OpenSource(zip_source_file_create(path.c_str(), 0, -1, &error.value), ZIP_RDONLY, error);
    return ZipArchive(std::move(state));
}

ZipArchive ZipArchive::FromMemory(Bytes content, std::string password) {
    // The library would take no bytes at all for an archive without entries.
    if (content.empty()) throw DataError("Not a zip archive");

    auto state = std::make_unique<State>();
    state->memory = std::move(content);
    state->password = std::move(password);
    ZipError error;
    // The bytes are lent, not copied. They belong to a State on the heap, so moving the ZipArchive
    // leaves this pointer valid.
    zip_source_t* source = zip_source_buffer_create(state->memory.data(), state->memory.size(), 0, &error.value);
    state->zip = OpenSource(source, ZIP_RDONLY, error);
    return ZipArchive(std::move(state));
}

void ZipArchive::SetPassword(std::string password) {
    // Stream hands libzip a pointer into the password while it holds this lock, so a change waits
    // for a running read to end.
    const std::scoped_lock lock(mState->mutex);
    mState->password = std::move(password);
}

const std::vector<ZipArchive::Entry>& ZipArchive::GetEntries() const {
    return mState->entries;
}

std::optional<size_t> ZipArchive::Find(std::string_view name) const {
    const auto found = mState->indexByName.find(name);
    if (found == mState->indexByName.end()) return std::nullopt;
    return found->second;
}

Bytes ZipArchive::Read(size_t index) const {
    const Entry& entry = mState->entries.at(index);
    if (entry.size > kMaxEntrySize) throw DataError(fmt::format("{}: {} bytes are too many", entry.name, entry.size));
    Bytes content;
    // An entry that claims 100 MiB gets 16 MiB here; beyond that the buffer grows only as bytes
    // really arrive.
    content.reserve(std::min(entry.size, kMaxReservation));
    // Stream takes the lock, so Read must not: std::mutex cannot be locked twice by one thread.
    Stream(index, [&](ByteView piece) { content.insert(content.end(), piece.begin(), piece.end()); });
    return content;
}

void ZipArchive::Stream(size_t index, const std::function<void(ByteView)>& sink) const {
    const Entry& entry = mState->entries.at(index);
    const auto fail = [&](std::string_view reason) { throw DataError(fmt::format("{}: {}", entry.name, reason)); };

    // Taken before the file is opened and declared before it, so that closing the file also
    // happens under the lock.
    const std::scoped_lock lock(mState->mutex);
    const char* password = mState->password.empty() ? nullptr : mState->password.c_str();
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen_index_encrypted(mState->zip.get(), index, 0, password), zip_fclose);
    if (!file) fail(zip_strerror(mState->zip.get()));

    std::array<uint8_t, kPieceSize> piece;
    uint64_t total = 0;
    // Zero ends the loop and a negative count is an error. An entry of 40000 bytes needs at least
    // two rounds, as a piece holds 32768.
    while (const zip_int64_t count = zip_fread(file.get(), piece.data(), piece.size())) {
        if (count < 0) fail(zip_file_strerror(file.get()));
        total += static_cast<uint64_t>(count);
        // Checked before the sink is called, so the sink never gets more than entry.size bytes and
        // Read's limit holds for the real content too.
        if (total > entry.size) fail("it is longer than the directory says");
        sink({piece.data(), static_cast<size_t>(count)});
    }
    if (total < entry.size) fail("it is shorter than the directory says");
}

Bytes WriteZip(const std::vector<ZipFile>& files, const std::string& password) {
    if (files.empty()) {
        // The library writes nothing for an empty archive; the format has a bare end record for it.
        Bytes endRecord = ToBytes("PK\x05\x06");
        endRecord.resize(kEndRecordSize);
        return endRecord;
    }

    ZipError error;
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error.value);
    ZipHandle zip = OpenSource(target, ZIP_TRUNCATE, error);
    // zip_close gives up the archive's reference to the source. This second one keeps the written
    // bytes readable, and `kept` returns it.
    zip_source_keep(target);
    const SourceHandle kept(target, zip_source_free);

    for (const ZipFile& file : files) AddFile(zip.get(), file, password);
    if (zip_close(zip.get()) < 0) throw DataError(zip_strerror(zip.get()));
    // A successful zip_close has already freed the handle. After a failed one it is still valid,
    // and the deleter discards it.
    static_cast<void>(zip.release());
    return ReadSource(target);
}

}  // namespace ferro
