#include "core/FileHelperEx.h"

#include <array>
#include <cerrno>
#include <fstream>

#include "core/BLog.h"
#include "core/DataEncrypt.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"
#include "platform/host/PackagedFiles.h"

namespace ferro {
namespace {

constexpr size_t kCopyBufferSize = 4096;

std::string ToText(const std::optional<Bytes>& bytes) {
    return bytes ? std::string(AsText(*bytes)) : "";
}

std::string LastSystemError() {
    return std::generic_category().message(errno);
}

bool FailWrite(std::string_view destination, std::string_view reason) {
    BLog::LogError("WriteFile error   file[{0}]   error[{1}]", destination, reason);
    return false;
}

}  // namespace

FileHelperEx& FileHelperEx::Instance() {
    return Immortal<FileHelperEx>();
}

std::optional<Bytes> FileHelperEx::ReadFileByPath(std::string_view path) {
    const std::string copy = WebGL_Confing::IsWebglRuntime ? "" : Paths::GetWritablePath(path);
    if (std::error_code ignored; std::filesystem::is_regular_file(copy, ignored)) {
        if (std::optional<Bytes> bytes = ReadFile(copy)) {
            DataEncrypt::LoadEncryptBufferFromMemory(*bytes);
            return bytes;
        }
        BLog::LogError("ReadFileByPath {0} error, trying to read origin file: {1}", path, LastSystemError());
    }
    return ReadAllBytesInShippedAsset(path);
}

std::string FileHelperEx::ReadAllText(std::string_view path) {
    return ToText(ReadFileByPath(path));
}

std::optional<Bytes> FileHelperEx::ReadAllBytesInShippedAsset(std::string_view path) {
    const PackagedFiles package =
        WebGL_Confing::IsWebglRuntime ? PackagedFiles::BuiltIn() : PackagedFiles(Application::Options.packagePath);
    return package.Read(Paths::StripFirstSplash(path));
}

std::string FileHelperEx::ReadAllTextInShippedAsset(std::string_view path) {
    return ToText(ReadAllBytesInShippedAsset(path));
}

void FileHelperEx::WriteAllText(std::string_view path, std::string_view content) {
    try {
        const std::string file = Paths::GetWritablePath(path);
        if (file.empty()) throw std::runtime_error("there is no writable area");
        ReplaceFile(file, AsBytes(content));
    } catch (const std::runtime_error& failure) {
        BLog::LogError("WriteAllText {0} error: {1}", path, failure.what());
    }
}

bool FileHelperEx::WriteFile(ByteView buffer, std::string_view destination) {
    destination = Trim(destination);
    if (!CreateParentDirectory(destination)) return false;
    try {
        ReplaceFile(destination, buffer);
        return true;
    } catch (const std::system_error& failure) {
        return FailWrite(destination, failure.what());
    }
}

bool FileHelperEx::WriteFile(std::istream& stream, std::string_view destination, std::span<uint8_t> buffer) {
    if (!CreateParentDirectory(destination)) return false;
    std::array<uint8_t, kCopyBufferSize> ownBuffer{};
    if (buffer.empty()) buffer = ownBuffer;

    std::ofstream file(std::string(destination), std::ios::binary);
    char* const chunk = reinterpret_cast<char*>(buffer.data());
    while (file && stream.read(chunk, std::ssize(buffer)).gcount() > 0) file.write(chunk, stream.gcount());
    file.close();
    if (!file) return FailWrite(destination, LastSystemError());
    return stream.eof() || FailWrite(destination, "the source cannot be read");
}

bool FileHelperEx::CreateParentDirectory(std::string_view file) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code error;
    if (file.empty()) error = std::make_error_code(std::errc::invalid_argument);
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) BLog::LogError("CreateParentDirectory error   file[{0}]    error[{1}]", file, error.message());
    return !error;
}

bool FileHelperEx::ExportFile(std::string_view sourcePath, std::string_view destination) {
    const std::optional<Bytes> bytes = ReadAllBytesInShippedAsset(sourcePath);
    return bytes ? WriteFile(*bytes, destination)
                 : FailWrite(destination, fmt::format("the package has no {}", sourcePath));
}

}  // namespace ferro
