/*
 * Runs the maker that belongs to each recipe folder on all files in it, each file in a thread of
 * its own. Follow turns an exception into a message and a false result, so one bad recipe does not
 * stop the others. The exit code is 0 only if all succeed.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <future>

#include "art/Recipe.h"
#include "platform/engine/base/Files.h"

namespace {

namespace fs = std::filesystem;

using Maker = decltype(&ferro::MakeMap);

/// The folder of each kind of recipe.
constexpr std::pair<const char*, Maker> kKinds[] = {
    {"atlases", ferro::MakeAtlas}, {"grades", ferro::MakeGrade},      {"maps", ferro::MakeMap},
    {"models", ferro::MakeModels}, {"pictures", ferro::MakePictures}, {"sounds", ferro::MakeSounds},
};

bool Follow(const fs::path& recipe, Maker make, const ferro::Folder& package) {
    try {
        // The file's name without its extension names the recipe. For an unreadable file value()
        // throws, and the handler below reports it.
        make(recipe.stem(), ferro::Json::Parse(ferro::AsText(ferro::ReadFile(recipe).value())), package);
        return true;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "ferro-sample-art: %s: %s\n", recipe.c_str(), failure.what());
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    fs::path art, output;
    CLI::App app("Draws, models and composes the sample's content from its recipes.");
    app.add_option("ART", art, "The recipes")->required()->check(CLI::ExistingDirectory);
    app.add_option("OUT", output, "A content folder for ferro-pack")->required();
    CLI11_PARSE(app, argc, argv);

    // No two recipes write the same file.
    std::vector<std::future<bool>> results;
    for (const auto& [kind, make] : kKinds) {
        // With an error code a missing folder yields an empty range instead of an exception, so a
        // kind may be left out.
        std::error_code noneOfTheKind;
        for (const fs::directory_entry& file : fs::directory_iterator(art / kind, noneOfTheKind)) {
            results.push_back(std::async(std::launch::async, Follow, file.path(), make, ferro::Folder(output)));
        }
    }
    // This stops asking at the first failure, but the futures from std::async wait for their
    // threads when destroyed, so the remaining recipes still finish.
    return std::ranges::all_of(results, &std::future<bool>::get) ? 0 : 1;
}
