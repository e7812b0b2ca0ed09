#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <tuple>

#include "FolderHandle.h"
#include "Names.h"
#include "Packer.h"
#include "Sources.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRefused = 1;
constexpr int kWrongCall = 2;

int Complain(std::string_view problem, int status) {
    // A name given may hold a line break.
    fmt::print(stderr, "ferro-pack: {}\n", ferro::Printable(problem));
    return status;
}

/// The full path through no link that the system reads the path as, the part that is not there yet included, so that
/// every check and every write go to the one folder that it finds now.
fs::path Resolved(const fs::path& path) {
    std::error_code failure;
    const fs::path full = fs::absolute(path, failure);
    const fs::path resolved = fs::weakly_canonical(full, failure);
    // Leaving the path to the system keeps its reading of it, unlike a lexical one.
    if (failure) return full;
    // A trailing separator would leave an empty last part.
    return resolved.has_filename() ? resolved : resolved.parent_path();
}

/// A platform names folders of OUT, and is part of what OUT's record calls the run.
std::string CheckPlatform(const std::string& name) {
    const bool isPlain = !name.empty() && !name.starts_with('.') && std::ranges::all_of(name, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
    if (isPlain) return "";
    return fmt::format("'{}' is no plain name of letters, digits, '_', '-' and '.', which does not begin with '.'",
                       name);
}

/// The first part of the path that is there, a link included, must be a folder, since the output goes below it.
void CheckIsFolder(const char* name, const fs::path& path) {
    for (fs::path way = fs::absolute(path); !way.empty(); way = way.parent_path()) {
        std::error_code failure;
        const fs::file_status entry = fs::symlink_status(way, failure);
        if (fs::exists(entry) && !fs::is_directory(fs::status(way, failure))) {
            const std::string_view what =
                fs::is_symlink(entry) ? "is a link that leads to no folder" : "is not a folder";
            throw CLI::ValidationError(name, fmt::format("{} {}", way.string(), what));
        }
        if (fs::exists(entry) || way == way.parent_path()) return;
    }
}

/// An output that is, holds or lies in a source would be packed into itself, or overwrite what it is made of. The
/// folders are told apart by what they are, not by their names, so that no link or mount hides one in the other.
void CheckApart(const char* outName, const fs::path& shownOutput, const fs::path& output, const char* name,
                const fs::path& shownFolder, const fs::path& folder) {
    const std::vector<ferro::FolderId> aroundOutput = ferro::IdsAround(output);
    const std::optional<ferro::FolderId> outputId = ferro::IdOf(output);
    const std::optional<ferro::FolderId> folderId = ferro::IdOf(folder);
    const auto contains = [](const std::vector<ferro::FolderId>& ids, const std::optional<ferro::FolderId>& id) {
        return id && std::ranges::count(ids, *id) > 0;
    };
    if (outputId && outputId == folderId) {
        throw CLI::ValidationError(
            fmt::format("{} and {} are the same folder, {}", outName, name, shownFolder.string()));
    }
    if (contains(aroundOutput, folderId)) {
        throw CLI::ValidationError(
            outName, fmt::format("{} lies inside {} {}", shownOutput.string(), name, shownFolder.string()));
    }
    if (contains(ferro::IdsAround(folder), outputId)) {
        throw CLI::ValidationError(
            outName, fmt::format("{} {} lies inside {}", name, shownFolder.string(), shownOutput.string()));
    }
    if (const auto found = ferro::FindFolderReaching(folder, aroundOutput, ferro::IdsInside(output))) {
        throw CLI::ValidationError(outName,
                                   fmt::format("{} in {} is a {} that reaches {}", found->path.string(), name,
                                               found->isLink ? "link" : "mounted folder", shownOutput.string()));
    }
}

/// What CLI11 leaves to the program, in the order of the command line's parts, so that a wrong option is named first.
/// Puts in the folders' places the full paths that they have now. Throws DataError for a source that cannot be walked.
void CheckCall(ferro::PackOptions& options) {
    if (options.source.empty()) throw CLI::RequiredError("SOURCE");
    if (options.output.empty()) throw CLI::RequiredError("OUT");
    std::vector<std::pair<std::string, fs::path*>> folders{{"SOURCE", &options.source}};
    for (fs::path& overlay : options.overlays) folders.emplace_back("--over", &overlay);
    for (const auto& [name, folder] : folders) {
        if (const std::string wrong = CLI::ExistingDirectory(folder->string()); !wrong.empty()) {
            throw CLI::ValidationError(name, wrong);
        }
    }
    const std::tuple<const char*, fs::path, const CLI::Validator&> given[] = {
        {"--shaders", options.shaders, CLI::ExistingDirectory},
        {"--seed-file", options.seedFile, CLI::ExistingFile},
        {"--base", options.baseList, CLI::ExistingFile},
    };
    for (const auto& [name, path, exists] : given) {
        if (path.empty()) continue;
        if (const std::string wrong = exists(path.string()); !wrong.empty()) throw CLI::ValidationError(name, wrong);
    }
    // Its shaders go into the package, so it is a source too.
    if (!options.shaders.empty()) folders.emplace_back("--shaders", &options.shaders);
    std::vector<std::pair<std::string, fs::path*>> outputs{{"OUT", &options.output}};
    if (!options.webBuiltIn.empty()) outputs.emplace_back("--web", &options.webBuiltIn);
    for (const auto& [outName, output] : outputs) CheckIsFolder(outName.c_str(), *output);

    std::vector<fs::path> shown;
    for (const auto& [name, folder] : folders) shown.push_back(std::exchange(*folder, Resolved(*folder)));
    for (const auto& [outName, output] : outputs) {
        const fs::path shownOutput = std::exchange(*output, Resolved(*output));
        for (size_t i = 0; i < folders.size(); ++i) {
            CheckApart(outName.c_str(), shownOutput, *output, folders[i].first.c_str(), shown[i], *folders[i].second);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    ferro::RemoveSideFileOnSignals();
    ferro::PackOptions options;
    CLI::App app("Packs a content folder for ferro-client.", "ferro-pack");
    app.add_option("SOURCE", options.source, "The content folder");
    app.add_option("OUT", options.output, "Where the packed files go");
    app.add_option("--platform", options.platform, "The resource platform")
        ->capture_default_str()
        ->check(CLI::Validator(CheckPlatform, "NAME"));
    app.add_option("--shaders", options.shaders,
                   "Pack the shaders of this folder into the shader library's bundle (default: the built-in ones)");
    app.add_option("--seed-file", options.seedFile, "Encrypt the script packages with this file's content");
    app.add_flag("--server", options.server, "Write the lists of an update server, not those of a package");
    app.add_option("--web", options.webBuiltIn, "Lay OUT out for a web server; the built-in resources go here")
        ->excludes("--server");
    app.add_option("--over", options.overlays, "Lay this folder's files over the source's; may be repeated");
    app.add_option("--base", options.baseList, "An earlier resource list; unchanged files keep their version");
    try {
        app.parse(argc, argv);
        CheckCall(options);
    } catch (const CLI::Success& help) {
        return app.exit(help);
    } catch (const CLI::Error& wrong) {
        return Complain(wrong.what(), kWrongCall);
    } catch (const ferro::DataError& failure) {
        return Complain(failure.what(), kRefused);
    }

    try {
        ferro::Pack(options);
        return 0;
    } catch (const std::exception& failure) {
        return Complain(failure.what(), kRefused);
    }
}
