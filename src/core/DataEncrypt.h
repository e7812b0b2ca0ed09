#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/engine/base/Bytes.h"

namespace ferro {

class Bundle;
class BundleRequest;
template <class T>
class Ref;

/// The block cipher of stored data, and the readers of cipher buffers. It may be used from any thread.
///
/// A cipher buffer is three little-endian words (the marker 8888, one that is not read, the plain length) and then the
/// data under TextEncrypt::Key. While the text cipher is off, nothing counts as one.
class DataEncrypt {
public:
    /// The transforms do this themselves when they are first used.
    static void InitCryptTable();

    /// These work in place on whole 4-byte words; the 1 to 3 bytes after the last word stay as they are.
    static void EncryptHashTableData(std::span<uint8_t> data, uint32_t seed);
    static void DecryptHashTableData(std::span<uint8_t> data, uint32_t seed);
    static void EncryptDataAsWow(std::span<uint8_t> data, uint32_t seed) { EncryptHashTableData(data, seed); }
    static void DecryptDataAsWow(std::span<uint8_t> data, uint32_t seed) { DecryptHashTableData(data, seed); }

    /// Whether it has at least 8 bytes and starts with the marker.
    static bool IsBufferEncrypt(ByteView buffer);
    /// Replaces a cipher buffer by its plain data. False, changing nothing, for anything else or a truncated one.
    static bool LoadEncryptBufferFromMemory(Bytes& buffer);
    /// The same for a file, of which only the header is read unless it is marked.
    static bool LoadEncryptBufferByPath(const std::string& path, Bytes& buffer);

    /// Open a bundle file that may be a cipher buffer. Main thread only.
    static Ref<Bundle> LoadBundleFromEncryptFile(const std::string& path);
    static std::shared_ptr<BundleRequest> LoadBundleFromEncryptFileAsync(const std::string& path);

    /// Little-endian. 0, with a warning, when 4 bytes cannot be read there.
    static uint32_t ToUInt32(ByteView buffer, int startIndex);
    static std::array<uint8_t, 4> GetBytes(uint32_t value);
};

}  // namespace ferro
