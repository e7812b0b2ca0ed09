/*
 * Builds the folders, lists and served files that update tests start from. Install writes the
 * package's files and their list, while Publish offers files under both server roots and hands the
 * service a remote list. ListOf gives both lists one form, with size and MD5 taken from the
 * content itself, so a list cannot disagree with its files.
 */
#include "update/Installation.h"

#include <cstring>

#include "core/ClientInfo.h"
#include "core/Hashes.h"

namespace ferro {

std::string Md5Of(std::string_view content) {
    return Hashes::MD5Buffer(AsBytes(content));
}

Json ListOf(const Resources& resources) {
    Json::Members list;
    for (const auto& [path, resource] : resources) {
        list.emplace_back(path, Json::Members{{"size", resource.content.size()},
                                              {"version", resource.version},
                                              {"md5", Md5Of(resource.content)}});
    }
    return list;
}

std::string Noise(size_t size, unsigned seed) {
    // The spare 8 bytes let the last step copy a whole state without leaving the buffer: for size
    // 10, the copy at 8 fills bytes 8 to 15 of 18, and the resize below cuts the text back to 10.
    std::string text(size + sizeof(uint64_t), '\0');
    uint64_t state = seed;
    for (size_t i = 0; i < size; i += sizeof state) {
        state = state * 6364136223846793005 + 1442695040888963407;
        std::memcpy(text.data() + i, &state, sizeof state);
    }
    text.resize(size);
    return text;
}

Installation::Installation() {
    ClientInfo::resRoot = server.Url("/main");
    ClientInfo::resRootBak = server.Url("/backup");
    service.BCheckMd5 = true;
}

Installation::~Installation() {
    service.OnDestroy();
}

void Installation::Install(const Resources& resources, int version, int level) {
    for (const auto& [path, resource] : resources) folders.package.Write(path.substr(1), resource.content);
    folders.package.Write("pack/rawpack/local_res.json", ListOf(resources).ToText());
    folders.package.Write("version/version.txt", std::to_string(version));
    folders.package.Write("version/level.txt", std::to_string(level));
    // The reset comes last, so that the service starts over with the files written above.
    service.Reset();
}

void Installation::Offer(const std::string& path, const HttpServer::Reply& reply) {
    for (const char* root : {"/main/", "/backup/"}) server.Serve(root + path, reply);
}

void Installation::Publish(const Resources& resources) {
    for (const auto& [path, resource] : resources) Offer(path, {resource.content});
    // The list goes straight into the writable area, not through the server, so it must be there
    // before the reload.
    folders.writable.Write(ResService::GetRemoteListPath(), ListOf(resources).ToText());
    service.ReloadRemoteVersionJson();
}

std::string Installation::Load(std::string_view path) {
    const auto bytes = service.ReadFileWithVersion(path);
    return bytes ? std::string(AsText(*bytes)) : "missing";
}

}  // namespace ferro
