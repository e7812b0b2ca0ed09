#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <tuple>

#include "Packer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRefused = 1;
constexpr int kWrongCall = 2;

int Complain(std::string_view problem, int status) {
    fmt::print(stderr, "ferro-pack: {}\n", problem);
    return status;
}

fs::path Resolved(const fs::path& path) {
    std::error_code failure;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, failure), failure);
    if (failure) return path.lexically_normal();
    // A trailing separator would leave an empty last part.
    return resolved.has_filename() ? resolved : resolved.parent_path();
}

bool LiesIn(const fs::path& inner, const fs::path& outer) {
    const fs::path a = Resolved(inner);
    const fs::path b = Resolved(outer);
    return std::mismatch(b.begin(), b.end(), a.begin(), a.end()).first == b.end();
}

/// What CLI11 leaves to the program, in the order of the command line's parts, so that a wrong option is named first.
void CheckCall(const ferro::PackOptions& options) {
    if (options.source.empty()) throw CLI::RequiredError("SOURCE");
    if (options.output.empty()) throw CLI::RequiredError("OUT");
    std::vector<std::pair<std::string, fs::path>> folders{{"SOURCE", options.source}};
    for (const fs::path& overlay : options.overlays) folders.emplace_back("--over", overlay);
    for (const auto& [name, folder] : folders) {
        if (const std::string wrong = CLI::ExistingDirectory(folder.string()); !wrong.empty()) {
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
    // The next run would pack the output into itself.
    for (const auto& [outName, output] : {std::pair{"OUT", options.output}, std::pair{"--web", options.webBuiltIn}}) {
        if (output.empty()) continue;
        for (const auto& [name, folder] : folders) {
            if (LiesIn(output, folder)) {
                throw CLI::ValidationError(outName,
                                           fmt::format("{} lies inside {} {}", output.string(), name, folder.string()));
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    ferro::PackOptions options;
    CLI::App app("Packs a content folder for ferro-client.", "ferro-pack");
    app.add_option("SOURCE", options.source, "The content folder");
    app.add_option("OUT", options.output, "Where the packed files go");
    app.add_option("--platform", options.platform, "The resource platform")->capture_default_str();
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
    }

    try {
        ferro::Pack(options);
        return 0;
    } catch (const std::exception& failure) {
        return Complain(failure.what(), kRefused);
    }
}
