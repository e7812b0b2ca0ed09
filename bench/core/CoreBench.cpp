/*
 * Times calling a Lua function by name, renting from a pool, and hashing a file, then counts what
 * the same work allocates. The call and the hash are compared with the same job done directly on
 * the Lua and OpenSSL interfaces, while the pool runs without a baseline. For the Lua call, the
 * growth of the script heap is counted apart, with the collector stopped.
 */
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include "core/Hashes.h"
#include "core/LuaScriptMgr.h"
#include "core/ObjectPool.h"
#include "support/Measure.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

/// How much Lua's heap grows during `action`. The collector is held meanwhile, so nothing made can be freed unseen.
int LuaHeapGrowth(lua_State* L, const std::function<void()>& action) {
    constexpr int kBytesPerKilobyte = 1024;
    // Lua gives its heap size in two parts, whole kilobytes and the bytes left over: 3 and 100
    // make 3172.
    const auto bytesInUse = [L] { return lua_gc(L, LUA_GCCOUNT, 0) * kBytesPerKilobyte + lua_gc(L, LUA_GCCOUNTB, 0); };
    lua_gc(L, LUA_GCSTOP, 0);
    const int before = bytesInUse();
    action();
    const int growth = bytesInUse() - before;
    lua_gc(L, LUA_GCRESTART, 0);
    return growth;
}

void CallByName(benchmark::State& state) {
    constexpr int kCalls = 10'000;
    LuaScriptMgr::DoString("function OnEvent(value) end");
    lua_State* const L = LuaScriptMgr::GetState();
    const auto ours = [] {
        for (int i = 0; i < kCalls; ++i) LuaScriptMgr::CallLuaFunction("OnEvent", i);
    };
    CompareWithBaseline(state, ours, [L] {
        for (int i = 0; i < kCalls; ++i) {
            LuaState::PushMessageHandler(L);
            lua_getglobal(L, "OnEvent");
            lua_pushinteger(L, i);
            // Handler, function and argument are the top three entries, so the handler is at -3.
            // The call removes the other two and leaves the handler, which must be popped or the
            // stack would grow with each pass.
            lua_pcall(L, 1, 0, -3);
            lua_pop(L, 1);
        }
    });
    state.counters["allocations"] = CountAllocations(ours);
    state.counters["lua_bytes"] = LuaHeapGrowth(L, ours);
}
BENCHMARK(CallByName);

struct Record : PooledRecord {
    void Reset() override {}
};

void RentAndReturn(benchmark::State& state) {
    ObjectPool<Record> pool;
    pool.Initialize(20, 200);
    // The object goes back before the next one is rented, so a cycle never has more than one out.
    const auto cycle = [&] { pool.GiveBackObject(pool.RentObject()->GetHashCode()); };
    for (auto _ : state) cycle();
    state.counters["allocations"] = CountAllocations([&] {
        for (int i = 0; i < 100'000; ++i) cycle();
    });
}
BENCHMARK(RentAndReturn);

void DigestWithOpenSsl(const std::string& path) {
    // Static, so that the baseline neither allocates its buffer nor clears it on each call.
    static std::array<char, 64 * 1024> chunk;
    EVP_MD_CTX* const context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    const int file = open(path.c_str(), O_RDONLY);
    // The count is signed because `read` answers -1 on failure; that ends the loop just as the 0
    // at the end of the file does.
    for (ssize_t count; (count = read(file, chunk.data(), chunk.size())) > 0;) {
        EVP_DigestUpdate(context, chunk.data(), count);
    }
    close(file);
    std::array<uint8_t, EVP_MAX_MD_SIZE> digest{};
    EVP_DigestFinal_ex(context, digest.data(), nullptr);
    EVP_MD_CTX_free(context);
}

/// The argument is the file's size in megabytes; the allocations must not depend on it.
void Md5file(benchmark::State& state) {
    const TempFolder folder;
    // The shift turns megabytes into bytes: 16 becomes 16,777,216.
    const std::string file = folder.Write("data", std::string(state.range(0) << 20, 'x'));
    CompareWithBaseline(
        state, [&] { Hashes::Md5file(file); }, [&] { DigestWithOpenSsl(file); });
    state.counters["allocations"] = CountAllocations([&] { Hashes::Md5file(file); });
}
BENCHMARK(Md5file)->Arg(1)->Arg(16);

}  // namespace
}  // namespace ferro
