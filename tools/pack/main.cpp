#include <CLI/CLI.hpp>
#include <cstdio>

#include "Packer.h"

int main(int argc, char** argv) {
    ferro::PackOptions options;
    CLI::App app("Packs a content folder for ferro-client.");
    app.add_option("SOURCE", options.source, "The content folder")->required()->check(CLI::ExistingDirectory);
    app.add_option("OUT", options.output, "Where the packed files go")->required();
    app.add_option("--platform", options.platform, "The resource platform")->capture_default_str();
    app.add_option("--shaders", options.shaders, "Pack the shaders of this folder into the shader library's bundle");
    app.add_option("--seed-file", options.seedFile, "Encrypt the script packages with this file's content");
    app.add_flag("--server", options.server, "Write the lists of an update server, not those of a package");
    app.add_option("--web", options.webBuiltIn, "Lay OUT out for a web server; the built-in resources go here")
        ->excludes("--server");
    app.add_option("--over", options.overlays, "Lay this folder's files over the source's; may be repeated")
        ->check(CLI::ExistingDirectory);
    app.add_option("--base", options.baseList, "An earlier resource list; unchanged files keep their version");
    CLI11_PARSE(app, argc, argv);

    try {
        ferro::Pack(options);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "ferro-pack: %s\n", failure.what());
        return 1;
    }
}
