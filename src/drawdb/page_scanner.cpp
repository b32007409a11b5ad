#include "drawdb/page_scanner.h"

#include "common/sjis.h"

#include <algorithm>
#include <charconv>

namespace tsumugi {

namespace {

// Shift_JIS spellings of the texts the page is searched for.
constexpr std::string_view KeyStart = ">\x91\xe6";                        // ">第"
constexpr std::string_view KeyEnd = "\x89\xf1<";                          // "回<"
constexpr std::string_view Box = "\x8c\xfb";                              // "口"
constexpr std::string_view Yen = "\x89\x7e";                              // "円"
constexpr std::string_view NoWinner = "\x8a\x59\x93\x96\x82\xc8\x82\xb5"; // "該当なし"

// "H15.10.2" (Heisei), "R7.5.1" (Reiwa) or "2025/5/1" as a Gregorian date.
bool readDate(std::string_view text, int& year, int& month, int& day) {
    int offset = 0;
    char separator = '/';
    if (!text.empty() && (text.front() == 'H' || text.front() == 'R')) {
        offset = text.front() == 'H' ? 1988 : 2018;
        separator = '.';
        text.remove_prefix(1);
    }
    int values[3] = {};
    for (int k = 0; k < 3; ++k) {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), values[k]);
        if (ec != std::errc() || end == text.data())
            return false;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (k < 2) {
            if (text.empty() || text.front() != separator)
                return false;
            text.remove_prefix(1);
        }
    }
    if (!text.empty() || values[1] < 1 || values[1] > 12 || values[2] < 1 || values[2] > 31)
        return false;
    year = values[0] + offset;
    month = values[1];
    day = values[2];
    return true;
}

bool contains(std::string_view line, std::string_view what) {
    return findCp932(line, what) != std::string_view::npos;
}

// Lines end at LF; every CR is dropped wherever it stands; a last line without LF counts.
class LineReader {
public:
    explicit LineReader(std::string_view body) : m_body(body) {}

    bool next(std::string& line) {
        if (m_pos >= m_body.size())
            return false;
        line.clear();
        std::size_t end = m_body.find('\n', m_pos);
        if (end == std::string_view::npos)
            end = m_body.size();
        for (std::size_t i = m_pos; i < end; ++i)
            if (m_body[i] != '\r')
                line += m_body[i];
        m_pos = end + 1;
        return true;
    }

private:
    std::string_view m_body;
    std::size_t m_pos = 0;
};

class Scan {
public:
    explicit Scan(std::string_view body) : m_lines(body) {}

    bool findKey(std::string_view key) {
        while (m_lines.next(m_raw))
            if (contains(m_raw, key))
                return true;
        return false;
    }

    // Reads and cleans the line after the one last read.
    bool advance() {
        if (!m_lines.next(m_raw))
            return false;
        m_current = cleanLine(m_raw);
        return true;
    }

    // Passes over dates ("H15.10.2"), counts ("口") and anything that is not two bytes;
    // the first date passed over is kept in date when one is asked for.
    bool advanceToNumber(ScannedDraw* date = nullptr) {
        do {
            if (!advance())
                return false;
            if (date && date->year == 0)
                readDate(m_current, date->year, date->month, date->day);
        } while (contains(m_current, "H") || contains(m_current, Box) || m_current.size() != 2);
        return true;
    }

    // Takes every two-byte line from the current one on until count values are taken,
    // then reads the line after the last one taken when more is wanted from the page.
    template <typename It> bool takeNumbers(It out, int count, bool readAfter) {
        int taken = 0;
        for (;;) {
            if (m_current.size() == 2) {
                *out++ = m_current;
                if (++taken == count)
                    return readAfter ? advance() : true;
            }
            if (!advance())
                return false;
        }
    }

    // stopAtNextDraw: a line holding another draw's heading ends the search without the
    // amounts, so one draw never takes the next one's.
    bool takePrizes(std::array<std::string, 5>& amounts, bool stopAtNextDraw = false) {
        std::size_t taken = 0;
        for (;;) {
            if (stopAtNextDraw && contains(m_raw, KeyStart) && contains(m_raw, KeyEnd))
                return false;
            if (std::size_t yen = findCp932(m_current, Yen); yen != std::string_view::npos)
                amounts[taken++] = m_current.substr(0, yen);
            else if (contains(m_current, NoWinner))
                amounts[taken++] = m_current;
            if (taken == amounts.size())
                return true;
            if (!advance())
                return false;
        }
    }

private:
    LineReader m_lines;
    std::string m_raw;
    std::string m_current;
};

} // namespace

std::string searchKey(std::string_view drawNumberSjis) {
    std::string key(KeyStart);
    key += drawNumberSjis;
    key += KeyEnd;
    return key;
}

std::string cleanLine(std::string_view rawLine) {
    // One walk, character by character, so that a "<" or ">" inside a double-byte
    // character is never taken for a tag. Text before the first "<" never changes again,
    // so each removal goes on from where the last one ended and long lines stay linear.
    auto width = [&rawLine](std::size_t i) {
        return isCp932LeadByte(static_cast<unsigned char>(rawLine[i])) ? std::size_t{2} : std::size_t{1};
    };
    std::string cleaned;
    cleaned.reserve(rawLine.size());
    std::size_t i = 0;
    while (i < rawLine.size()) {
        if (rawLine[i] == '<') {
            std::size_t close = i + 1;
            while (close < rawLine.size() && rawLine[close] != '>')
                close += width(close);
            if (close >= rawLine.size()) {
                // An unclosed "<" ends the tag removal; the rest keeps everything but spaces.
                for (char c : rawLine.substr(i))
                    if (c != ' ')
                        cleaned += c;
                break;
            }
            i = close + 1;
            continue;
        }
        const std::size_t w = std::min(width(i), rawLine.size() - i);
        for (char c : rawLine.substr(i, w))
            if (c != ' ')
                cleaned += c;
        i += w;
    }
    return cleaned;
}

std::optional<ScannedDraw> scanPage(std::string_view body, std::string_view drawNumberSjis,
                                    PrizeScan prizes) {
    Scan scan(body);
    ScannedDraw draw;
    if (!scan.findKey(searchKey(drawNumberSjis)))
        return std::nullopt;
    if (!scan.advanceToNumber(&draw) || !scan.takeNumbers(draw.mainNumbers.begin(), 3, true))
        return std::nullopt;
    // The line right after the bonus is read and passed over unexamined.
    if (!scan.takeNumbers(&draw.bonus, 1, true) || !scan.advanceToNumber())
        return std::nullopt;
    if (!scan.takeNumbers(draw.mainNumbers.begin() + 3, 3, prizes == PrizeScan::Require))
        return std::nullopt;
    if (prizes == PrizeScan::Require && !scan.takePrizes(draw.prizeAmounts))
        return std::nullopt;
    // Found whatever follows: the numbers alone are what the draw database needs.
    if (prizes == PrizeScan::TakeIfThere && !(scan.advance() && scan.takePrizes(draw.prizeAmounts, true)))
        draw.prizeAmounts = {};
    return draw;
}

} // namespace tsumugi
