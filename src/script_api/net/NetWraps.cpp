/*
 * Binds the networking classes to Lua: message reading and writing, the connection manager, HTTP
 * requests and the heartbeat thread. Protocal differs from the rest in that its functions are
 * registered with RawFunction, which takes the function as an ordinary argument, and they come
 * from the helper ProtocalCalls instead of Protocal itself. The other classes bind their own
 * members directly. Registering only describes the types to Lua; no connection, request or thread
 * is started here.
 */
#include "script_api/net/NetWraps.h"

#include "net/HeartbeatThread.h"
#include "net/HttpManager.h"
#include "net/NetManager.h"
#include "net/ProtocalCalls.h"
#include "platform/binding/Class.h"

namespace ferro {

// Numeric entries are instances of two templates. ReadNumber takes a type letter and the matching
// Protocal reader, while WriteNumber takes the letter alone. A type uses the same letter in both
// directions: ReadShort and WriteShort both use 'h', ReadUshort and WriteUshort both use 'H'. For
// the integer types lower case is signed and upper case unsigned, so a slip in case changes the
// type without a build error on the write side. WriteFmt and WriteFMT also differ only in case,
// yet are separate functions.
void ProtocalWrap::Register(LuaState& lua) {
    using Calls = ProtocalCalls;
    // Construction is the raw function Calls::New under the key New, not the New() step used by
    // the other classes here. The two message buffers are not plain fields either: reads go
    // through GetBuffer, an assignment to g_read_msg runs Protocal::SetReadMessage, and one to
    // g_write_msg runs Calls::SetWriteBuffer. The lengths and message types beside them are
    // writable from scripts as well.
    Class<Protocal>(lua, "Protocal")
        .WithoutTypeEntries()
        .RawFunction("ReadFMT", Calls::ReadFMT)
        .RawFunction("SetFileSavePath", Calls::SetFileSavePath)
        .RawFunction("SetFileSaveFormate", Calls::SetFileSaveFormate)
        .RawFunction("ReadChar", Calls::ReadNumber<'c', &Protocal::ReadChar>)
        .RawFunction("ReadUchar", Calls::ReadNumber<'C', &Protocal::ReadUchar>)
        .RawFunction("ReadShort", Calls::ReadNumber<'h', &Protocal::ReadShort>)
        .RawFunction("ReadUshort", Calls::ReadNumber<'H', &Protocal::ReadUshort>)
        .RawFunction("ReadInt", Calls::ReadNumber<'i', &Protocal::ReadInt>)
        .RawFunction("ReadUint", Calls::ReadNumber<'I', &Protocal::ReadUint>)
        .RawFunction("ReadLong", Calls::ReadNumber<'l', &Protocal::ReadLong>)
        .RawFunction("ReadUlong", Calls::ReadNumber<'L', &Protocal::ReadUlong>)
        .RawFunction("ReadFloat", Calls::ReadNumber<'f', &Protocal::ReadFloat>)
        .RawFunction("ReadDouble", Calls::ReadNumber<'d', &Protocal::ReadDouble>)
        .RawFunction("ReadString", Calls::ReadString)
        .RawFunction("ReadFileHelp", Calls::ReadFileHelp)
        .RawFunction("WriteBegin", Calls::WriteBegin)
        .RawFunction("WriteFmt", Calls::WriteFmt)
        .RawFunction("WriteFMT", Calls::WriteFMT)
        .RawFunction("WriteChar", Calls::WriteNumber<'c'>)
        .RawFunction("WriteUchar", Calls::WriteNumber<'C'>)
        .RawFunction("WriteShort", Calls::WriteNumber<'h'>)
        .RawFunction("WriteUshort", Calls::WriteNumber<'H'>)
        .RawFunction("WriteInt", Calls::WriteNumber<'i'>)
        .RawFunction("WriteUint", Calls::WriteNumber<'I'>)
        .RawFunction("WriteLong", Calls::WriteNumber<'l'>)
        .RawFunction("WriteUlong", Calls::WriteNumber<'L'>)
        .RawFunction("WriteFloat", Calls::WriteNumber<'f'>)
        .RawFunction("WriteDouble", Calls::WriteNumber<'d'>)
        .RawFunction("WriteString", Calls::WriteString)
        .RawFunction("WriteFileHelp", Calls::WriteFileHelp)
        .RawFunction("Send", Calls::Send)
        .RawFunction("pset_gs_id", Calls::pset_gs_id, false)
        .RawFunction("pcur_msg_to_hex_string", Calls::pcur_msg_to_hex_string, false)
        .RawFunction("New", Calls::New)
        .Variable<&Protocal::g_read_msg_type>("g_read_msg_type")
        .Variable<&Protocal::g_read_msg_length>("g_read_msg_length")
        .Variable<&Calls::GetBuffer<Protocal::g_read_msg>, &Protocal::SetReadMessage>("g_read_msg")
        .Variable<&Protocal::g_cur_read_length>("g_cur_read_length")
        .Variable<&Calls::GetBuffer<Protocal::g_write_msg>, &Calls::SetWriteBuffer>("g_write_msg")
        .Variable<&Protocal::g_write_msg_type>("g_write_msg_type")
        .Variable<&Protocal::g_cur_write_length>("g_cur_write_length")
        .Variable<&Protocal::g_write_msg_length>("g_write_msg_length")
        .Variable<&Protocal::m_reader_SByte>("m_reader_SByte")
        .Variable<&Protocal::m_reader_byte>("m_reader_byte")
        .Variable<&Protocal::m_reader_Int16>("m_reader_Int16")
        .Variable<&Protocal::m_reader_UInt16>("m_reader_UInt16")
        .Variable<&Protocal::g_gs_id>("g_gs_id")
        .Variable<&Protocal::g_cur_savefile_path>("g_cur_savefile_path")
        .Variable<&Protocal::g_cur_savefile_format>("g_cur_savefile_format");
}

// Scripts can construct an UploadFile, but no members are exposed on it here.
void UploadFileWrap::Register(LuaState& lua) {
    Class<UploadFile>(lua, "UploadFile").New();
}

// Functions such as OnInit, Start, Update and Stop are exposed, so scripts are able to drive the
// manager themselves. The connect variants keep separate keys, which means a script picks one by
// name and not by its arguments. New() returns the binding like the other steps, so the two
// variables can follow it.
void NetManagerWrap::Register(LuaState& lua) {
    Class<NetManager>(lua, "NetManager")
        .Function<&NetManager::OnDestroy>("OnDestroy")
        .Function<&NetManager::GetInstance>("GetInstance")
        .Function<&NetManager::OnInit>("OnInit")
        .Function<&NetManager::Start>("Start")
        .Function<&NetManager::Update>("Update")
        .Function<&NetManager::Stop>("Stop")
        .Function<&NetManager::Listen>("Listen")
        .Function<&NetManager::Connect>("Connect")
        .Function<&NetManager::ConnectAsyn>("ConnectAsyn")
        .Function<&NetManager::ConnectAsynOld>("ConnectAsynOld")
        .Function<&NetManager::ConnectAsynByDotted>("ConnectAsynByDotted")
        .Function<&NetManager::ConnectAsynByWithDns>("ConnectAsynByWithDns")
        .Function<&NetManager::ConnectAsynByWithDnsOld>("ConnectAsynByWithDnsOld")
        .Function<&NetManager::Send>("Send")
        .Function<&NetManager::Disconnect>("Disconnect")
        .Function<&NetManager::GetPeerName>("GetPeerName")
        .Function<&NetManager::SetFrameDealCount>("SetFrameDealCount")
        .Function<&NetManager::GetErrorCode>("GetErrorCode")
        .New()
        .Variable<&NetManager::login_async_handle>("login_async_handle")
        .Variable<&NetManager::m_net_id>("m_net_id");
}

// There is no GetInstance entry, so scripts obtain an HttpManager by constructing one.
void HttpManagerWrap::Register(LuaState& lua) {
    Class<HttpManager>(lua, "HttpManager")
        .Function<&HttpManager::SetConnectTimeOut>("SetConnectTimeOut")
        .Function<&HttpManager::SetUrl>("SetUrl")
        .Function<&HttpManager::SetRetryCount>("SetRetryCount")
        .Function<&HttpManager::SetIsPost>("SetIsPost")
        .Function<&HttpManager::SetCallBackFunc>("SetCallBackFunc")
        .Function<&HttpManager::SetLoadPriority>("SetLoadPriority")
        .Function<&HttpManager::SetParams>("SetParams")
        .Function<&HttpManager::AsyncHttpGetRequest>("AsyncHttpGetRequest")
        .Function<&HttpManager::AsyncHttpRequest>("AsyncHttpRequest")
        .New();
}

// Run and RunWithLifetime share the key Run, so the call's arguments must tell them apart;
// RunWithLifetime is not a name scripts can use.
void HeartbeatThreadWrap::Register(LuaState& lua) {
    Class<HeartbeatThread>(lua, "HeartbeatThread")
        .Function<&HeartbeatThread::GetInstance>("GetInstance")
        .Overloads<&HeartbeatThread::Run, &HeartbeatThread::RunWithLifetime>("Run")
        .Function<&HeartbeatThread::Stop>("Stop")
        .Function<&HeartbeatThread::GetHBThreadState>("GetHBThreadState")
        .New();
}

}  // namespace ferro
