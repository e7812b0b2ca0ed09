#include "net/NetManager.h"

#include "core/BLog.h"
#include "core/WebGL_Confing.h"
#include "net/ProtocalAnalyze.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

int ToNumber(std::optional<ConnectionHub::Id> id) {
    return id ? static_cast<int>(*id) : NetManager::kNoConnection;
}

std::chrono::milliseconds ToDuration(uint64_t milliseconds) {
    return std::chrono::milliseconds(std::min<uint64_t>(milliseconds, INT32_MAX));
}

}  // namespace

NetManager& NetManager::GetInstance() {
    // The heartbeat sends from a thread of its own.
    return Renewable<NetManager, std::unique_ptr<NetManager>>::GetOnAnyThread(
        [] { return std::make_unique<NetManager>(); });
}

NetManager::~NetManager() {
    OnDestroy();
}

void NetManager::OnInit() {
    BLog::Log("NetManager Init");
    if (WebGL_Confing::IsWebglRuntime || m_net_manager) return;
    mStopAtQuit = Application::Stopped().Subscribe([this] { Stop(); });
    const std::scoped_lock lock(mSendMutex);
    m_net_manager = std::make_unique<ConnectionHub>();
}

void NetManager::Start() {
    BLog::Log("NetManager Start");
    if (WebGL_Confing::IsWebglRuntime) return;
    if (!m_net_manager) return BLog::LogError("NetManager.Start was called before OnInit");
    m_net_manager->SetCallbacks({
        .accepted = [](uint32_t) { ProtocalAnalyze::OnAccept(); },
        .received = ProtocalAnalyze::OnRecv,
        .disconnected = ProtocalAnalyze::OnDisconnect,
        // ConnectAsyn answered the connection's number, so that is the handle by which the scripts know the attempt.
        .connected =
            [](uint32_t id, bool succeeded, Ipv4 ip, uint16_t port) {
                ProtocalAnalyze::OnConnect(succeeded, static_cast<int32_t>(id), id, ip, port);
            },
    });
    m_net_manager->Start();
}

void NetManager::Update() {
    if (m_net_manager) m_net_manager->Update(mFrameDealCount);
}

void NetManager::Stop() {
    if (m_net_manager) m_net_manager->Stop();
}

void NetManager::OnDestroy() {
    BLog::Log("NetManager ondestroy");
    Disconnect(m_net_id);
    Stop();
}

int NetManager::Listen(uint16_t port, int backlog, const std::string& bindAddress) {
    const std::optional<Ipv4> address = bindAddress.empty() ? Ipv4{0} : ParseIpv4(bindAddress);
    return m_net_manager && address ? ToNumber(m_net_manager->Listen(*address, port, backlog)) : kNoConnection;
}

int NetManager::Connect(Ipv4 ip, uint16_t port, uint64_t timeout) {
    return m_net_manager ? ToNumber(m_net_manager->Connect(ip, port, ToDuration(timeout))) : kNoConnection;
}

int NetManager::ConnectAsyn(const std::string& host, uint16_t port, uint64_t timeout) {
    if (!WebGL_Confing::IsWebglRuntime) return ConnectOverTcp(host, port, timeout);
    GenWebSocketConnect().Connect(host, port);
    BLog::Log("ConnectAsyn: {0}, IP: {1}, port: {2}", m_net_id, host, port);
    return static_cast<int>(m_net_id);
}

int NetManager::ConnectOverTcp(const std::string& host, uint16_t port, uint64_t timeout) {
    try {
        const HostAddress address = ResolveHost(host);
        BLog::Log("[KeyPath] Connect IP ip[{0}] ipType[{1}] isIPV6[{2}]", address.text,
                  address.isIpv6 ? "IPv6" : "IPv4", address.isIpv6);
        if (address.isIpv6) return kNoConnection;
        const auto id = m_net_manager
                            ? m_net_manager->ConnectAsync(ParseIpv4(address.text).value(), port, ToDuration(timeout))
                            : std::nullopt;
        if (!id) BLog::Log("[KeyPath] NetManaInterface.NetworkManager_ConnectAsynByDotted False");
        return ToNumber(id);
    } catch (const std::exception& failure) {
        BLog::LogError("[keypath] ConnectAsyn Exception: {0} ", failure.what());
        return kNoConnection;
    }
}

FerroWebSocketConnection& NetManager::GenWebSocketConnect() {
    FerroWebSocketConnection::RegisterCallback(ProtocalAnalyze::OnWebSocketRecv, ProtocalAnalyze::OnDisconnect,
                                               ProtocalAnalyze::OnConnect);
    const std::scoped_lock lock(mSendMutex);
    // Counted from the list, since scripts may have written to m_net_id.
    m_net_id = static_cast<uint32_t>(mWebSocketConnections.size()) + 1;
    return *mWebSocketConnections.emplace_back(std::make_unique<FerroWebSocketConnection>(m_net_id));
}

FerroWebSocketConnection* NetManager::FindWebSocket(uint32_t netId) const {
    return netId >= 1 && netId <= mWebSocketConnections.size() ? mWebSocketConnections[netId - 1].get() : nullptr;
}

bool NetManager::Send(uint32_t netId, ByteView data, int length) {
    if (length < 0 || static_cast<size_t>(length) > data.size()) {
        BLog::LogError("NetManager.Send: cannot take {0} bytes of {1}", length, data.size());
        return false;
    }
    const ByteView message = data.first(length);
    const std::scoped_lock lock(mSendMutex);
    if (!WebGL_Confing::IsWebglRuntime) return m_net_manager && m_net_manager->Send(netId, message);
    if (FerroWebSocketConnection* connection = FindWebSocket(netId)) return connection->Send(message);
    BLog::LogWarning("Send Protocal NetID Error, netid = {0}", netId);
    return false;
}

void NetManager::Disconnect(uint32_t netId) {
    // As Send does: the variant that runs owns the number.
    if (!WebGL_Confing::IsWebglRuntime) {
        if (m_net_manager) m_net_manager->Disconnect(netId);
    } else if (FerroWebSocketConnection* connection = FindWebSocket(netId)) {
        connection->Disconnect();
    } else if (!mWebSocketConnections.empty()) {
        BLog::Log("断开连接netid错误，应该没影响");
    }
}

void NetManager::SetFrameDealCount(int count) {
    if (WebGL_Confing::IsWebglRuntime) return;
    BLog::Log("[keypath] NetManager.SetFrameDelaCount    {0}", count);
    mFrameDealCount = count;
}

std::string NetManager::GetErrorCode() const {
    if (WebGL_Confing::IsWebglRuntime) return "webgl no errorcode";
    return m_net_manager ? m_net_manager->GetErrorText() : "";
}

}  // namespace ferro
