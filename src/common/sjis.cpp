/*
 * Converts between the program's UTF-8 and CP932 bytes through ICU, always by way of UTF-16: UTF-8
 * goes to UTF-16 and then through the converter, and CP932 goes through the converter back to
 * UTF-16 and then to UTF-8. Each thread builds its own windows-31j converter on first use and
 * resets it before every conversion. Output buffers are sized by a per-unit bound, and any ICU
 * failure throws std::runtime_error.
 */
#include "common/sjis.h"

#include <stdexcept>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <vector>

namespace tsumugi {

namespace {

// Bytes that are not CP932 show as U+FFFD, whatever the converter's own substitute is.
void toUnicodeReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                          UConverterCallbackReason reason, UErrorCode* err) {
    // ICU also calls back on reset, close and clone, whose reasons follow UCNV_IRREGULAR; only the
    // three error reasons write a replacement.
    if (reason > UCNV_IRREGULAR)
        return;
    // Clearing the error marks the bad bytes as handled, so the conversion goes on past them.
    const UChar replacement = 0xFFFD;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

// One converter per thread: ICU converters keep state and must not be shared, and the
// workers convert text too.
class Cp932Converter {
public:
    Cp932Converter() {
        UErrorCode err = U_ZERO_ERROR;
        m_conv = ucnv_open("windows-31j", &err);
        if (U_FAILURE(err) || !m_conv)
            throw std::runtime_error("windows-31j converter not available");
        // Windows writes "?" for a character the code page lacks.
        ucnv_setSubstChars(m_conv, "?", 1, &err);
        // err runs through both calls, and an ICU call given a failure code does nothing, so the
        // one check below covers both; the from-Unicode side keeps ICU's substitute callback,
        // which writes that "?".
        ucnv_setToUCallBack(m_conv, toUnicodeReplacement, nullptr, nullptr, nullptr, &err);
        if (U_FAILURE(err))
            throw std::runtime_error("windows-31j converter set-up failed");
    }
    ~Cp932Converter() { ucnv_close(m_conv); }
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    UConverter* get() {
        // Drops any state left on this thread's converter by an earlier conversion, even one that
        // threw.
        ucnv_reset(m_conv);
        return m_conv;
    }

private:
    UConverter* m_conv = nullptr;
};

UConverter* converter() {
    // Built on first use in each thread, so a missing converter throws at that thread's first
    // conversion.
    thread_local Cp932Converter conv;
    return conv.get();
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    if (utf8.empty())
        return {};
    std::u16string out(utf8.size(), u'\0'); // UTF-16 never needs more units than UTF-8 bytes
    int32_t length = 0;
    UErrorCode err = U_ZERO_ERROR;
    // Invalid UTF-8 becomes U+FFFD. When the result fills the buffer exactly, ICU only warns that
    // it is unterminated, and U_FAILURE does not count that warning.
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &err);
    if (U_FAILURE(err))
        throw std::runtime_error("UTF-8 conversion failed");
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string utf16ToUtf8(const UChar* text, std::size_t units) {
    if (units == 0)
        return {};
    // A UTF-16 unit gives at most three UTF-8 bytes; a surrogate pair is two units for four bytes.
    std::string out(units * 3, '\0');
    int32_t length = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text,
                       static_cast<int32_t>(units), 0xFFFD, nullptr, &err);
    if (U_FAILURE(err))
        throw std::runtime_error("UTF-16 conversion failed");
    out.resize(static_cast<std::size_t>(length));
    return out;
}

} // namespace

std::string utf8ToCp932(std::string_view utf8) {
    const std::u16string wide = utf8ToUtf16(utf8);
    // Empty input returns before the converter is built, so it cannot throw.
    if (wide.empty())
        return {};
    UConverter* conv = converter();
    std::string out(wide.size() * 2 + 8, '\0'); // at most two bytes per UTF-16 unit
    UErrorCode err = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), wide.data(),
                                           static_cast<int32_t>(wide.size()), &err);
    if (U_FAILURE(err))
        throw std::runtime_error("CP932 conversion failed");
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string cp932ToUtf8(std::string_view cp932) {
    if (cp932.empty())
        return {};
    UConverter* conv = converter();
    std::u16string wide(cp932.size() + 8, u'\0'); // at most one UTF-16 unit per byte
    UErrorCode err = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(conv, wide.data(), static_cast<int32_t>(wide.size()), cp932.data(),
                                         static_cast<int32_t>(cp932.size()), &err);
    if (U_FAILURE(err))
        throw std::runtime_error("CP932 conversion failed");
    return utf16ToUtf8(wide.data(), static_cast<std::size_t>(length));
}

std::string utf16leToUtf8(std::string_view utf16le) {
    // A trailing odd byte is dropped; each pair is low byte first, so bytes 0x42 0x30 give U+3042.
    const std::size_t units = utf16le.size() / 2;
    std::vector<UChar> wide(units);
    for (std::size_t i = 0; i < units; ++i) {
        const auto lo = static_cast<unsigned char>(utf16le[2 * i]);
        const auto hi = static_cast<unsigned char>(utf16le[2 * i + 1]);
        wide[i] = static_cast<UChar>(lo | (hi << 8));
    }
    return utf16ToUtf8(wide.data(), units);
}

bool isCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::size_t findCp932(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (needle.size() > haystack.size())
        return std::string_view::npos;
    const std::size_t last = haystack.size() - needle.size();
    // Walk character by character from the start: only there is it known which bytes
    // are trail bytes.
    std::size_t i = 0;
    while (i <= last) {
        if (i >= from && haystack.compare(i, needle.size(), needle) == 0)
            return i;
        // Example: in bytes 0x83 0x41 0x41 a search for "A" steps from 0 to 2, since 0x83 is a
        // lead byte, and never matches the trail byte at 1; a from that lands on a trail byte
        // waits for the next character start.
        i += isCp932LeadByte(static_cast<unsigned char>(haystack[i])) ? 2 : 1;
    }
    return std::string_view::npos;
}

} // namespace tsumugi
