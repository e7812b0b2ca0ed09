#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace ferro {

/// An update server on the loopback address, for a folder that `ferro-pack --server` wrote. It answers the
/// configuration request at "/config" and serves the files, with byte ranges, below "/res" (docs/protocols.md).
/// What `ferro-pack --web` wrote into `webFolder` is served below "/web".
/// Launch records sent to "/records" are accepted and dropped.
/// The lists are read for each request, so the folder may be packed again while it runs.
class UpdateServer {
public:
    /// Listens from the moment this returns; port 0 takes a free one. Throws std::runtime_error when it cannot.
    /// `gameFields` is Lua source: further fields of the reply's "MobileTable", for the game's scripts.
    UpdateServer(std::filesystem::path folder, int port, std::string gameFields = {},
                 const std::filesystem::path& webFolder = {});
    ~UpdateServer();

    std::string GetConfigUrl() const;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace ferro
