#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/base/Json.h"
#include "support/ClientFolders.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"
#include "update/ResService.h"

namespace ferro {

struct Resource {
    std::string content;
    int version = 0;
};
using Resources = std::map<std::string, Resource>;

std::string Md5Of(std::string_view content);
/// The form of the package's list, of the server's, and of the "list" in a reply.
Json ListOf(const Resources& resources);
/// `size` bytes in which any misplaced stretch shows.
std::string Noise(size_t size, unsigned seed = 1);

/// A client's folders and a file server for it, whose main root is "/main" and whose backup root is "/backup".
class Installation : public testing::Test {
protected:
    Installation();
    ~Installation() override;

    /// Fills the package, and opens the databases.
    void Install(const Resources& resources = {}, int version = 5, int level = 40);
    /// Has both roots serve the file.
    void Offer(const std::string& path, const HttpServer::Reply& reply);
    /// Offers these files, and gives the service the server's list of them.
    void Publish(const Resources& resources);
    /// What a loader would get; "missing" for nothing.
    std::string Load(std::string_view path);

    ClientFolders folders;
    HttpServer server;
    LogCapture log;
    ResService& service = ResService::GetInstance();
};

}  // namespace ferro
