#include "platform/engine/base/Files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <system_error>

namespace ferro {
namespace {

using File = std::unique_ptr<FILE, decltype(&std::fclose)>;

/// A new file, opened for writing, in a place where no link or other file stands; null where one does, or it fails.
File CreateFile(const std::filesystem::path& path) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) return File(nullptr, std::fclose);
    File file(fdopen(descriptor, "wb"), std::fclose);
    if (!file) {
        // The file is ours, and empty: it must not stay behind as litter that the next write steps around.
        close(descriptor);
        unlink(path.c_str());
    }
    return file;
}

bool Write(FILE* file, ByteView content, Durability durability) {
    if (!content.empty() && std::fwrite(content.data(), 1, content.size(), file) != content.size()) return false;
    if (std::fflush(file) != 0) return false;
    return durability != Durability::SurvivesPowerLoss || fsync(fileno(file)) == 0;
}

}  // namespace

std::optional<Bytes> ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const File file(std::fopen(path.c_str(), "rbe"), std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;

    Bytes content(std::max(std::ftell(file.get()), 0L));
    std::rewind(file.get());
    if (!content.empty()) content.resize(std::fread(content.data(), 1, content.size(), file.get()));
    if (std::ferror(file.get())) return std::nullopt;
    return content;
}

void ReplaceFile(const std::filesystem::path& path, ByteView content, Durability durability) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    // A name that is taken already, by a run that was cut short or by anyone else, is left as it stands.
    constexpr int kTries = 100;
    for (int attempt = 0;; ++attempt) {
        const std::string aside = attempt == 0 ? fmt::format("{}.{}.part", path.string(), gettid())
                                               : fmt::format("{}.{}-{}.part", path.string(), gettid(), attempt);
        File file = CreateFile(aside);
        if (!file && errno == EEXIST && attempt + 1 < kTries) continue;
        const bool created = file != nullptr;
        if (created && Write(file.get(), content, durability) && std::fclose(file.release()) == 0 &&
            std::rename(aside.c_str(), path.c_str()) == 0) {
            return;
        }

        const int cause = errno;
        file.reset();
        if (created) std::remove(aside.c_str());
        throw std::system_error(cause, std::generic_category(), "cannot write " + path.string());
    }
}

}  // namespace ferro
