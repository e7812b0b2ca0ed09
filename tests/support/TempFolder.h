#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ferro {

/// A new folder that is removed with all its content when this goes.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& Path() const { return mPath; }
    std::string operator/(std::string_view relative) const { return mPath + "/" + std::string(relative); }

    /// Creates the folders on the way and returns the file's full path.
    std::string Write(std::string_view relative, std::string_view content) const;
    /// Empty for a missing file.
    std::string Read(std::string_view relative) const;
    bool Has(std::string_view relative) const { return std::filesystem::exists(*this / relative); }

private:
    std::string mPath;
};

}  // namespace ferro
