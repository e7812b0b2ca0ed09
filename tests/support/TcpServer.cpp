/*
 * Plays the server side for network tests, over plain TCP, TLS or WebSocket. A TcpServer listens
 * on loopback and hands out a TcpPeer for each client, either through Accept or on its own thread
 * through ServeEach. The framing and WebSocket methods are built on Read and Write, which switch
 * to TLS once AcceptTls has set the link's session. So for a secure WebSocket, AcceptTls must come
 * before AcceptWebSocket.
 */
#include "support/TcpServer.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <openssl/sha.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

#include "platform/engine/base/Bytes.h"
#include "support/TestCertificate.h"

namespace ferro {
namespace {

template <class T>
void SetOption(int descriptor, int level, int name, T value) {
    setsockopt(descriptor, level, name, &value, sizeof value);
}

// When the time runs out, a blocked call fails with EAGAIN, which Read turns into an exception, so
// a silent client cannot hang a test.
void LimitWaits(int descriptor) {
    for (const int name : {SO_RCVTIMEO, SO_SNDTIMEO}) SetOption(descriptor, SOL_SOCKET, name, timeval{.tv_sec = 30});
}

// The WebSocket accept value is the Base64 of the SHA-1 of the key followed by this fixed text.
// The 20-byte digest becomes 28 characters and a closing zero, which fit in the 40 bytes of
// `encoded`.
std::string AnswerToKey(const std::string& key) {
    const std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    uint8_t digest[SHA_DIGEST_LENGTH], encoded[2 * SHA_DIGEST_LENGTH];
    SHA1(AsBytes(text).data(), text.size(), digest);
    return {encoded, encoded + EVP_EncodeBlock(encoded, digest, sizeof digest)};
}

}  // namespace

// Copies of a peer share one link, and the socket closes when the last of them lets go. `tls`
// stays null on a plain connection, which SSL_free accepts.
struct TcpPeer::Link {
    ~Link() {
        SSL_free(tls);
        close(descriptor);
    }

    int descriptor = -1;
    SSL* tls = nullptr;
};

TcpPeer::TcpPeer(int descriptor) : mLink(std::make_shared<Link>()) {
    mLink->descriptor = descriptor;
    LimitWaits(descriptor);
    SetOption(descriptor, IPPROTO_TCP, TCP_NODELAY, 1);
}

bool TcpPeer::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = mLink->tls ? SSL_write(mLink->tls, bytes.data(), static_cast<int>(bytes.size()))
                                         : write(mLink->descriptor, bytes.data(), bytes.size());
        if (count <= 0) return false;
        bytes.remove_prefix(count);
    }
    return true;
}

std::string TcpPeer::Read(size_t count) {
    std::string bytes(count, 0);
    // One call may return only part of what was asked for, so this goes on until all is there or
    // the connection ends.
    for (size_t have = 0; have < count;) {
        const ssize_t got = mLink->tls ? SSL_read(mLink->tls, &bytes[have], static_cast<int>(count - have))
                                       : read(mLink->descriptor, &bytes[have], count - have);
        if (got < 0 && errno == EAGAIN) throw std::runtime_error("the client sent nothing in time");
        if (got <= 0) return bytes.substr(0, have);
        have += got;
    }
    return bytes;
}

void TcpPeer::Close() {
    mLink.reset();
}

void TcpPeer::Reset() {
    // With a linger time of zero, closing drops unsent data and sends a reset instead of the usual
    // orderly end.
    SetOption(mLink->descriptor, SOL_SOCKET, SO_LINGER, linger{.l_onoff = 1, .l_linger = 0});
    Close();
}

std::string TcpPeer::Frame(std::string_view message) {
    const auto length = static_cast<uint32_t>(message.size());
    return std::string(reinterpret_cast<const char*>(&length), sizeof length).append(message);
}

std::string TcpPeer::ReadFrame() {
    uint32_t length = 0;
    // The length is in this machine's byte order, as Frame writes it. If the connection has ended,
    // nothing is copied, the length stays 0 and the result is empty.
    Read(sizeof length).copy(reinterpret_cast<char*>(&length), sizeof length);
    return Read(length);
}

bool TcpPeer::AcceptTls(const TestCertificate& certificate) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_chain_file(context, certificate.Path().c_str());
    SSL_CTX_use_PrivateKey_file(context, certificate.Path().c_str(), SSL_FILETYPE_PEM);
    mLink->tls = SSL_new(context);
    // The session holds its own reference to the context, so this gives up only ours.
    SSL_CTX_free(context);
    SSL_set_fd(mLink->tls, mLink->descriptor);
    return SSL_accept(mLink->tls) == 1;
}

std::string TcpPeer::AcceptWebSocket() {
    constexpr std::string_view kKeyHeader = "Sec-WebSocket-Key: ";
    constexpr size_t kKeySize = 24;
    // Read byte by byte, so that nothing after the blank line is taken; it belongs to the first
    // WebSocket frame.
    std::string request;
    while (!request.ends_with("\r\n\r\n")) request += Read(1).at(0);
    const std::string key = request.substr(request.find(kKeyHeader) + kKeyHeader.size(), kKeySize);
    Write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
          AnswerToKey(key) + "\r\n\r\n");
    return request.substr(0, request.find('\r'));
}

void TcpPeer::WriteWebSocket(std::string_view payload, Opcode opcode) {
    constexpr int kFinal = 0x80;
    constexpr size_t kLongestShort = 125;
    constexpr char kLongLengthFollows = 127;
    std::string header = {static_cast<char>(kFinal | static_cast<int>(opcode)), static_cast<char>(payload.size())};
    if (payload.size() > kLongestShort) {
        header[1] = kLongLengthFollows;
        // The long form is eight bytes, highest first: 70,000 ends in 0x01, 0x11, 0x70 after five
        // zero bytes.
        for (int shift = 56; shift >= 0; shift -= 8) header += static_cast<char>(payload.size() >> shift);
    }
    Write(header + std::string(payload));
}

std::pair<TcpPeer::Opcode, std::string> TcpPeer::ReadWebSocket() {
    const std::string header = Read(2);
    const std::string mask = Read(4);
    // The top bit of the second byte marks a masked payload, as clients must send; the other seven
    // hold the length.
    std::string payload = Read(header.at(1) & 0x7F);
    // XOR with the four mask bytes in turn gives back the plain payload.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] ^= mask.at(i % mask.size());
    return {static_cast<Opcode>(header[0] & 0x0F), payload};
}

TcpServer::TcpServer(int backlog) : mDescriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // Writing to a connection the client has closed then returns an error, so Write gives false,
    // instead of ending the process. This holds for the whole process.
    std::signal(SIGPIPE, SIG_IGN);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(mDescriptor, generic, size) != 0 || listen(mDescriptor, backlog) != 0) {
        throw std::runtime_error("no free loopback port");
    }
    // The address was bound with port 0, which lets the system choose one; this reads back its
    // choice.
    getsockname(mDescriptor, generic, &size);
    mPort = ntohs(address.sin_port);
    LimitWaits(mDescriptor);
}

TcpServer::~TcpServer() {
    // Set before the shutdown, so that the woken thread sees it and leaves its loop. The
    // descriptor is closed only after the join, since the thread still uses it until then.
    mStopping = true;
    shutdown(mDescriptor, SHUT_RDWR);  // Wakes a waiting Accept.
    if (mServing.joinable()) mServing.join();
    close(mDescriptor);
}

TcpPeer TcpServer::Accept() {
    const int descriptor = accept4(mDescriptor, nullptr, nullptr, SOCK_CLOEXEC);
    if (descriptor < 0) throw std::runtime_error("no client came");
    return TcpPeer(descriptor);
}

void TcpServer::ServeEach(std::function<void(TcpPeer& peer, const std::atomic<bool>& stopping)> serve) {
    mServing = std::jthread([this, serve = std::move(serve)] {
        while (!mStopping) {
            try {
                TcpPeer peer = Accept();
                serve(peer, mStopping);
            } catch (const std::runtime_error&) {
                // No client came in time, or the server is going.
            }
        }
    });
}

}  // namespace ferro
