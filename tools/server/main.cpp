/*
 * Starts the sample's three servers, prints the addresses that clients need and waits for a
 * signal. The game server comes first because the others need its port: the update server tells it
 * to the scripts as Lua source, and the web socket door connects to it. Only the update server's
 * port can be chosen.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>

#include "server/GameServer.h"
#include "server/UpdateServer.h"
#include "server/WebSocketDoor.h"

int main(int argc, char** argv) {
    std::filesystem::path folder, webFolder;
    int port = 18470;
    CLI::App app(
        "Serves a packed folder to ferro-client as its update, and is the sample's game server, until SIGINT or "
        "SIGTERM.");
    app.add_option("FOLDER", folder, "What ferro-pack --server wrote")->required()->check(CLI::ExistingDirectory);
    app.add_option("--web", webFolder, "What ferro-pack --web wrote")->check(CLI::ExistingDirectory);
    app.add_option("--port", port, "On the loopback address; 0 takes a free one")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    CLI11_PARSE(app, argc, argv);

    // Blocked before any thread starts, so that only the wait below takes them.
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGINT);
    sigaddset(&endings, SIGTERM);
    // New threads inherit this mask. If one of them took the signal, its default action would end
    // the process without running the destructors.
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    try {
        const ferro::GameServer game(0);
        const ferro::UpdateServer server(
            folder, port, fmt::format(R"(game_server = {{host = "127.0.0.1", port = {}}})", game.GetPort()), webFolder);
        const ferro::WebSocketDoor door(0, static_cast<uint16_t>(game.GetPort()));
        // Whoever starts us reads these lines to learn that we listen, and where.
        fmt::print("{}\nws://127.0.0.1:{}\n", server.GetConfigUrl(), door.GetPort());
        // Output to a pipe is buffered in full, so a reader there would not get the lines while
        // this waits.
        std::fflush(stdout);
        int ending = 0;
        // Returning afterwards destroys the servers in reverse order, so the game server outlives
        // the two that refer to its port.
        sigwait(&endings, &ending);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "ferro-sample-server: %s\n", failure.what());
        return 1;
    }
}
