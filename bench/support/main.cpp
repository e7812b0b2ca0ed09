#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/FrameLoop.h"

namespace {

constexpr std::string_view kFilter = "--benchmark_filter";
constexpr std::string_view kListing = "--benchmark_list_tests";

bool HasOption(int argc, char** argv, std::string_view option) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with(option)) return true;
    }
    return false;
}

/// The names of this program's benchmarks, as its own listing gives them.
std::vector<std::string> ListBenchmarks(const std::string& self) {
    std::vector<std::string> names;
    const std::string command = "'" + self + "' --benchmark_list_tests=true";
    FILE* const listing = popen(command.c_str(), "r");
    if (!listing) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, listing)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        if (!name.empty()) names.push_back(std::move(name));
    }
    pclose(listing);
    return names;
}

/// A filter that matches exactly this name.
std::string ExactFilter(std::string_view name) {
    std::string filter = "^";
    for (const char letter : name) {
        if (std::string_view(".^$|()[]{}*+?\\").find(letter) != std::string_view::npos) filter += '\\';
        filter += letter;
    }
    return filter + "$";
}

/// Runs each benchmark in a process of its own, as the tests are run, so that what one leaves behind (a scene, a
/// window's caches, the screen size) cannot change or break the next. Gives the worst exit status.
int RunEachAlone(int argc, char** argv) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    int worst = 0;
    for (const std::string& name : ListBenchmarks(self)) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            std::vector<std::string> arguments(argv, argv + argc);
            arguments.push_back(std::string(kFilter) + "=" + ExactFilter(name));
            std::vector<char*> pointers;
            for (std::string& argument : arguments) pointers.push_back(argument.data());
            pointers.push_back(nullptr);
            execv(self.c_str(), pointers.data());
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) < 0) return 1;
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (code != 0) std::fprintf(stderr, "%s ended with status %d\n", name.c_str(), code);
        worst = std::max(worst, code);
    }
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasOption(argc, argv, kFilter) && !HasOption(argc, argv, kListing)) return RunEachAlone(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    ferro::Application::Options.headless = true;
    ferro::Time::SetStep(1.0 / 60);
    benchmark::RunSpecifiedBenchmarks();
    ferro::FrameLoop::Shutdown();
    return 0;
}
