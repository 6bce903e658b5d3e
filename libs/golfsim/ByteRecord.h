// Little-endian byte records of the engine's own stores (settings files and
// registry records): a writer, and a reader that never reads past the end.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/com.h"

namespace golfsim {

class ByteWriter {
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void Guid(const GUID& g) {
        U32(g.Data1);
        U16(g.Data2);
        U16(g.Data3);
        Bytes(g.Data4, sizeof g.Data4);
    }
    // Starts a tagged section; EndSection fills in its length.
    size_t BeginSection(uint32_t tag) {
        U32(tag);
        U32(0);
        return bytes.size();
    }
    void EndSection(size_t start) {
        uint32_t len = static_cast<uint32_t>(bytes.size() - start);
        for (int i = 0; i < 4; ++i) bytes[start - 4 + i] = static_cast<uint8_t>(len >> (8 * i));
    }

    std::vector<uint8_t> bytes;
};

// Any step past the end, or a bad value, fails the whole read: later reads
// give 0 and Good() stays false.
class ByteReader {
public:
    ByteReader(const uint8_t* p, size_t n) : data(p), size(n) {}
    explicit ByteReader(const std::vector<uint8_t>& v) : data(v.data()), size(v.size()) {}

    bool Has(size_t n) const { return ok && n <= size - pos; }
    size_t Left() const { return size - pos; }
    bool Bytes(void* out, size_t n) {
        if (!Has(n)) return ok = false;
        std::memcpy(out, data + pos, n);
        pos += n;
        return true;
    }
    bool Skip(size_t n) {
        if (!Has(n)) return ok = false;
        pos += n;
        return true;
    }
    uint8_t U8() {
        uint8_t v = 0;
        Bytes(&v, 1);
        return v;
    }
    uint16_t U16() {
        uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (U8() << 8));
    }
    uint32_t U32() {
        uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    // Only 0 and 1 are yes/no values.
    bool Bool() {
        uint8_t v = U8();
        if (v > 1) ok = false;
        return v == 1;
    }
    GUID Guid() {
        GUID g{};
        g.Data1 = U32();
        g.Data2 = U16();
        g.Data3 = U16();
        Bytes(g.Data4, sizeof g.Data4);
        return g;
    }
    void Fail() { ok = false; }
    bool Good() const { return ok; }
    // Every byte read and nothing wrong.
    bool Ok() const { return ok && pos == size; }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool ok = true;
};

}  // namespace golfsim
