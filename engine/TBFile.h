// The utility library's binary file: raw blocks and little-endian integers,
// with every read checked against what is left of the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class TBFile {
public:
    TBFile();
    TBFile(const char* path, const char* mode);
    ~TBFile();
    TBFile(const TBFile&) = delete;
    // Copies the file's name, mode and state; the open handle stays with the
    // source (sharing it would close it twice), so the copy is closed.
    TBFile& operator=(const TBFile& o);

    // Program path (backslashes, any case) and C mode ("rb", "wb", "r+b", "ab"...).
    bool Open(const char* path, const char* mode);
    // 1 when an open file was closed cleanly, else 0.
    int Close();
    bool IsOpen() const { return handle != nullptr; }

    // Raw blocks. Both return the count moved, 0 on failure; a read asking for
    // more than is left reads nothing.
    int Read(void* buffer, unsigned int count);
    int Write(const void* buffer, unsigned int count);

    // Origin 0 start, 1 current, 2 end. Returns the new offset, -1 on failure.
    long Seek(long offset, int origin);
    // Current offset and total length (-1 when closed).
    long Tell() const;
    long Length() const;
    // True once a read or write on this file has failed (cleared by Open).
    bool Failed() const { return failed; }

    static bool Exist(const char* path);

    // Little-endian integers. A read that fails returns 0 and moves nothing;
    // a write returns 1 on success, 0 on failure.
    int8_t ReadInt8();
    uint8_t ReadUint8();
    int16_t ReadInt16();
    uint16_t ReadUint16();
    int32_t ReadInt32();
    uint32_t ReadUint32();
    int WriteInt8(int8_t v);
    int WriteUint8(uint8_t v);
    int WriteInt16(int16_t v);
    int WriteUint16(uint16_t v);
    int WriteInt32(int32_t v);
    int WriteUint32(uint32_t v);

    void Read(signed char& v) { v = ReadInt8(); }
    void Read(unsigned char& v) { v = ReadUint8(); }
    void Read(short& v) { v = ReadInt16(); }
    void Read(unsigned short& v) { v = ReadUint16(); }
    void Read(long& v) { v = ReadInt32(); }
    void Read(unsigned long& v) { v = ReadUint32(); }
    // The same 32-bit reads for fixed-width fields (int32_t / uint32_t).
    void Read(int& v) { v = ReadInt32(); }
    void Read(unsigned int& v) { v = ReadUint32(); }

    int Write(signed char& v) { return WriteInt8(v); }
    int Write(unsigned char& v) { return WriteUint8(v); }
    int Write(short& v) { return WriteInt16(v); }
    int Write(unsigned short& v) { return WriteUint16(v); }
    int Write(long& v) { return WriteInt32(static_cast<int32_t>(v)); }
    int Write(unsigned long& v) { return WriteUint32(static_cast<uint32_t>(v)); }
    int Write(int& v) { return WriteInt32(v); }
    int Write(unsigned int& v) { return WriteUint32(v); }

    void Rewind() { Seek(0, 0); }

    const char* GetName() const { return name.c_str(); }

private:
    bool ReadBytes(uint8_t* bytes, unsigned int count);
    bool WriteBytes(const uint8_t* bytes, unsigned int count);

    FILE* handle = nullptr;
    std::string name;
    std::string mode;
    long size = 0;  // bytes in the file, as far as this handle knows
    bool failed = false;
    bool lastWasWrite = false;  // switching between reading and writing needs a flush/seek
};

// The utility library's CRC accumulator (CRC-32, IEEE polynomial).
class CrcC {
public:
    CrcC() = default;
    CrcC& operator=(const CrcC&) = default;
    uint32_t GetVal() const { return value; }
    // Adds bytes to the accumulated value.
    void Add(const void* data, unsigned int count);
    void Reset() { value = 0; }

private:
    uint32_t value = 0;
};
