/*
 * Turns the program's arguments into a CommandLine with its launch options. CLI11 writes most
 * values straight into the result, while the size and the step pass through functions that check
 * them. The package path is checked and the variant's name translated once parsing is done.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "platform/engine/base/Text.h"
#include "platform/engine/render/Image.h"

namespace ferro {
namespace {

constexpr double kLongestStep = 3600;

// The keys serve both as the accepted names of --variant and for the translation after the parse,
// so the two cannot disagree.
const std::map<std::string, Variant> kVariants = {
    {"phone", Variant::Phone}, {"browser", Variant::Browser}, {"minigame", Variant::MiniGame}};

void ReadSize(std::string_view text, LaunchOptions& launch) {
    const std::vector<std::string_view> sides = Split(text, 'x');
    // Text that is not a number becomes 0, which the check below refuses. Without an "x", front
    // and back are the same part, as in "1440", so the number of parts has to be checked too.
    launch.width = ParseInt(sides.front()).value_or(0);
    launch.height = ParseInt(sides.back()).value_or(0);
    if (sides.size() != 2 || !Image::IsValidSize(launch.width, launch.height)) {
        throw CLI::ValidationError("--size", fmt::format("expected WxH, each from 1 to {}", Image::kMaxSide));
    }
}

double CheckStep(double seconds) {
    // Written as the condition for accepting, so that NaN, which fails every comparison, is
    // refused as well.
    if (seconds > 0 && seconds <= kLongestStep) return seconds;
    throw CLI::ValidationError("--step", fmt::format("expected seconds above 0 and up to {}", kLongestStep));
}

}  // namespace

// Gives nothing when the arguments only asked for help. Errors in the arguments leave as CLI11
// exceptions, which the caller has to handle.
std::optional<CommandLine> CommandLine::Parse(int argc, char** argv) {
    CommandLine line;
    LaunchOptions& launch = line.launch;
    std::string variant = "phone";

    CLI::App app("Runs a game from its package.", "ferro-client");
    // So that a wrapper script's options can be overridden.
    app.option_defaults()->take_last();
    // Required, but checked after the parse, so that an unknown option is named first.
    app.add_option("--package", launch.packagePath, "The read-only package")->type_name("DIR");
    app.add_option("--writable", launch.writablePath, "The writable area (default: in the user's data folder)")
        ->type_name("DIR");
    app.add_option("--settings", line.settingsFile, "Read in place of the package's settings.json")->type_name("FILE");
    app.add_option("--variant", variant, "Where the game believes it runs")->check(CLI::IsMember(kVariants));
    app.add_option_function<std::string>(
           "--size", [&](const std::string& text) { ReadSize(text, launch); }, "Of the screen (default: 1440x720)")
        ->type_name("WxH");
    app.add_flag("--headless", launch.headless, "No window and no audio device; still draws and mixes");
    app.add_option("--frames", line.frames, "Quit after this many frames")
        ->check(CLI::Range(1, INT_MAX))
        ->option_text("N");
    app.add_option_function<double>(
           "--step", [&](double seconds) { line.step = CheckStep(seconds); },
           "Every frame advances the clocks by exactly this, without sleeping")
        ->type_name("SECONDS");
    app.add_option("--screenshot", line.screenshotFile, "Save the last frame as PNG")->type_name("FILE");

    try {
        app.parse(argc, argv);
        // RequiredError is not a CLI::Success, so it passes the handler below and reaches the
        // caller like any other parse error.
        if (launch.packagePath.empty()) throw CLI::RequiredError("--package");
    } catch (const CLI::Success& help) {
        // Prints the help text; its exit code is not used.
        app.exit(help);
        return std::nullopt;
    }
    // The name is either the default "phone" or one that IsMember accepted, so the look-up always
    // finds it.
    launch.variant = kVariants.at(variant);
    return line;
}

}  // namespace ferro
