#include <CLI/CLI.hpp>
#include <cstdio>
#include <set>

#include "art/Recipe.h"
#include "platform/engine/base/Files.h"

namespace {

namespace fs = std::filesystem;

/// The folder of each kind of recipe.
constexpr std::pair<const char*, decltype(&ferro::MakeMap)> kKinds[] = {
    {"atlases", ferro::MakeAtlas},     {"maps", ferro::MakeMap},      {"models", ferro::MakeModels},
    {"pictures", ferro::MakePictures}, {"sounds", ferro::MakeSounds},
};

}  // namespace

int main(int argc, char** argv) {
    fs::path art, output;
    CLI::App app("Draws, models and composes the sample's content from its recipes.");
    app.add_option("ART", art, "The recipes")->required()->check(CLI::ExistingDirectory);
    app.add_option("OUT", output, "A content folder for ferro-pack")->required();
    CLI11_PARSE(app, argc, argv);

    fs::path current = art;
    try {
        for (const auto& [kind, make] : kKinds) {
            for (const fs::path& file : std::set<fs::path>(fs::directory_iterator(art / kind), {})) {
                current = file;
                const ferro::Json recipe = ferro::Json::Parse(ferro::AsText(ferro::ReadFile(file).value()));
                make(file.stem(), recipe, ferro::Folder(output));
            }
        }
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "ferro-sample-art: %s: %s\n", current.c_str(), failure.what());
        return 1;
    }
}
