#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

// The little-endian archive encoding shared by the document file, the draw database
// and the template files: 32-bit integers, element counts, length-prefixed strings.

namespace tsumugi {

// The bytes do not form what the reader expected (they end early, or a count or
// length cannot be right).
class ArchiveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The underlying stream failed while writing.
class ArchiveWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ArchiveWriter {
public:
    explicit ArchiveWriter(std::ostream& out) : m_out(out) {}

    void writeInt32(std::int32_t value);
    // 2 bytes below 0xFFFF, else FF FF and 4 bytes.
    void writeCount(std::uint32_t count);
    // text is UTF-8; it is written as CP932 bytes behind a 1-, 3- or 7-byte length prefix.
    void writeString(std::string_view utf8);
    // Bytes already in CP932.
    void writeRawString(std::string_view cp932);
    void writeBytes(const void* data, std::size_t size);

private:
    std::ostream& m_out;
};

// Reads from a buffer held in memory, so every count can be checked against the bytes
// that are really left before anything is allocated.
class ArchiveReader {
public:
    explicit ArchiveReader(std::string_view bytes) : m_bytes(bytes) {}
    // The reader only views its bytes: a temporary string would vanish under it.
    explicit ArchiveReader(std::string&&) = delete;

    std::int32_t readInt32();
    // elementSize: the bytes each element will take, used to refuse a count larger
    // than what is left.
    std::uint32_t readCount(std::size_t elementSize);
    // Returns UTF-8; accepts the UTF-16 form (FF FF FE, second prefix, UTF-16LE).
    std::string readString();
    // The stored bytes (CP932) without conversion; the UTF-16 form comes back as CP932.
    std::string readRawString();

    std::size_t remaining() const { return m_bytes.size() - m_pos; }
    std::size_t position() const { return m_pos; }
    bool atEnd() const { return m_pos == m_bytes.size(); }

private:
    const unsigned char* take(std::size_t n);
    std::uint32_t readUInt8();
    std::uint32_t readUInt16();
    std::uint32_t readUInt32();

    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

} // namespace tsumugi
