#include "support/TempFolder.h"

#include <cstdlib>
#include <system_error>

#include "platform/engine/base/Files.h"

namespace ferro {

TempFolder::TempFolder() : mPath(std::filesystem::temp_directory_path() / "ferro-XXXXXX") {
    if (!mkdtemp(mPath.data())) throw std::system_error(errno, std::generic_category(), mPath);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string TempFolder::Write(std::string_view relative, std::string_view content) const {
    ReplaceFile(*this / relative, AsBytes(content));
    return *this / relative;
}

std::string TempFolder::Read(std::string_view relative) const {
    return std::string(AsText(ReadFile(*this / relative).value_or(Bytes())));
}

}  // namespace ferro
