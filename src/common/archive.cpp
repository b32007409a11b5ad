#include "common/archive.h"

#include "common/sjis.h"

namespace tsumugi {

namespace {

void putLE(std::ostream& out, std::uint32_t value, int bytes) {
    char buffer[4];
    for (int i = 0; i < bytes; ++i)
        buffer[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    out.write(buffer, bytes);
}

// ASCII is the same bytes in CP932 but for three control characters the converter moves
// (1A, 1C, 7F). A pattern list's text is plain ASCII and can be tens of megabytes: passing
// it through the converter would take several times its size.
bool isPlainAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x7F || c == '\x1A' || c == '\x1C')
            return false;
    return true;
}

} // namespace

void ArchiveWriter::writeBytes(const void* data, std::size_t size) {
    m_out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!m_out)
        throw ArchiveWriteError("write failed");
}

void ArchiveWriter::writeInt32(std::int32_t value) {
    putLE(m_out, static_cast<std::uint32_t>(value), 4);
    if (!m_out)
        throw ArchiveWriteError("write failed");
}

void ArchiveWriter::writeCount(std::uint32_t count) {
    if (count < 0xFFFFu) {
        putLE(m_out, count, 2);
    } else {
        putLE(m_out, 0xFFFFu, 2);
        putLE(m_out, count, 4);
    }
    if (!m_out)
        throw ArchiveWriteError("write failed");
}

void ArchiveWriter::writeRawString(std::string_view cp932) {
    const std::size_t length = cp932.size();
    if (length > 0xFFFFFFFFu)
        throw ArchiveWriteError("string too long");
    if (length < 0xFFu) {
        putLE(m_out, static_cast<std::uint32_t>(length), 1);
    } else if (length < 0xFFFEu) {
        putLE(m_out, 0xFFu, 1);
        putLE(m_out, static_cast<std::uint32_t>(length), 2);
    } else {
        putLE(m_out, 0xFFu, 1);
        putLE(m_out, 0xFFFFu, 2);
        putLE(m_out, static_cast<std::uint32_t>(length), 4);
    }
    writeBytes(cp932.data(), length);
}

void ArchiveWriter::writeString(std::string_view utf8) {
    if (isPlainAscii(utf8))
        writeRawString(utf8);
    else
        writeRawString(utf8ToCp932(utf8));
}

const unsigned char* ArchiveReader::take(std::size_t n) {
    if (n > remaining())
        throw ArchiveFormatError("unexpected end of archive");
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data()) + m_pos;
    m_pos += n;
    return p;
}

std::uint32_t ArchiveReader::readUInt8() {
    return *take(1);
}

std::uint32_t ArchiveReader::readUInt16() {
    const unsigned char* p = take(2);
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
}

std::uint32_t ArchiveReader::readUInt32() {
    const unsigned char* p = take(4);
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

std::int32_t ArchiveReader::readInt32() {
    return static_cast<std::int32_t>(readUInt32());
}

std::uint32_t ArchiveReader::readCount(std::size_t elementSize) {
    std::uint32_t count = readUInt16();
    if (count == 0xFFFFu)
        count = readUInt32();
    // A count the remaining bytes cannot hold is damage, never a reason to allocate.
    if (elementSize > 0 && count > remaining() / elementSize)
        throw ArchiveFormatError("element count exceeds the data");
    return count;
}

std::string ArchiveReader::readRawString() {
    // The prefix forms: n (< FF); FF + 16-bit n (< FFFE); FF FFFF + 32-bit n;
    // FF FFFE marks UTF-16 text with a second prefix counting 2-byte units.
    bool utf16 = false;
    std::uint32_t length = 0;
    for (;;) {
        length = readUInt8();
        if (length < 0xFFu)
            break;
        length = readUInt16();
        if (length == 0xFFFEu) {
            if (utf16)
                throw ArchiveFormatError("repeated UTF-16 marker");
            utf16 = true;
            continue;
        }
        if (length == 0xFFFFu)
            length = readUInt32();
        break;
    }
    const std::size_t unit = utf16 ? 2 : 1;
    if (length > remaining() / unit)
        throw ArchiveFormatError("string length exceeds the data");
    const std::size_t size = std::size_t{length} * unit;
    const char* p = reinterpret_cast<const char*>(take(size));
    if (!utf16)
        return std::string(p, size);
    return utf8ToCp932(utf16leToUtf8(std::string_view(p, size)));
}

std::string ArchiveReader::readString() {
    std::string text = readRawString();
    if (isPlainAscii(text))
        return text;
    return cp932ToUtf8(text);
}

} // namespace tsumugi
