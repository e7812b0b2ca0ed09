#include "platform/engine/base/Files.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <system_error>

namespace ferro {
namespace {

using File = std::unique_ptr<FILE, decltype(&std::fclose)>;

bool Write(const std::filesystem::path& path, ByteView content, Durability durability) {
    const File file(std::fopen(path.c_str(), "wbe"), std::fclose);
    if (!file) return false;
    if (!content.empty() && std::fwrite(content.data(), 1, content.size(), file.get()) != content.size()) return false;
    if (std::fflush(file.get()) != 0) return false;
    return durability != Durability::SurvivesPowerLoss || fsync(fileno(file.get())) == 0;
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
    const std::string aside = fmt::format("{}.{}.part", path.string(), gettid());
    if (Write(aside, content, durability) && std::rename(aside.c_str(), path.c_str()) == 0) return;

    const int cause = errno;
    std::remove(aside.c_str());
    throw std::system_error(cause, std::generic_category(), "cannot write " + path.string());
}

}  // namespace ferro
