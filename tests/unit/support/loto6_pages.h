#pragma once

// Monthly results pages in Shift_JIS, built from the published draws of 2002 to 2004
// (tests/fixtures/pages/draws_2002_2004.csv), laid out the way the scanner expects a
// results page: one value per line between tags, with dates, labels and counts between.

#include "common/sjis.h"
#include "judge/result_fields.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tsumugi::test {

struct PublishedDraw {
    int draw = 0;
    int year = 0, month = 0, day = 0;
    std::array<int, 6> main{};
    int bonus = 0;
    std::array<std::string, 5> prizes; // yen, empty for no winner
};

// Two made-up draws past the shipped record's prizes: 第2086回, which the record holds without
// prizes (its 1等 nobody won), and 第2100回, which it does not hold at all.
inline std::vector<PublishedDraw> drawsPastTheShippedPrizes() {
    return {
        {2086, 2026, 3, 19, {4, 11, 19, 28, 39, 40}, 6, {"", "12345600", "456700", "7800", "1000"}},
        {2100, 2026, 5, 11, {2, 9, 17, 23, 31, 43}, 5, {"300000000", "10000000", "500000", "9000", "1000"}},
    };
}

inline std::vector<PublishedDraw> loadPublishedDraws() {
    std::ifstream in(TSUMUGI_FIXTURES_DIR "/pages/draws_2002_2004.csv");
    if (!in)
        throw std::runtime_error("draws_2002_2004.csv missing");
    std::vector<PublishedDraw> draws;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        std::string cell;
        while (std::getline(row, cell, ','))
            cells.push_back(cell);
        cells.resize(14);
        PublishedDraw d;
        d.draw = std::stoi(cells[0]);
        d.year = std::stoi(cells[1].substr(0, 4));
        d.month = std::stoi(cells[1].substr(5, 2));
        d.day = std::stoi(cells[1].substr(8, 2));
        for (std::size_t i = 0; i < 6; ++i)
            d.main[i] = std::stoi(cells[2 + i]);
        d.bonus = std::stoi(cells[8]);
        for (std::size_t k = 0; k < 5; ++k)
            d.prizes[k] = cells[9 + k];
        draws.push_back(d);
    }
    return draws;
}

inline std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The amount text a page shows for a rank: "45,513,600" or "該当なし".
inline std::string prizeText(const std::string& yen) {
    return yen.empty() ? "該当なし" : groupThousands(yen);
}

// One draw's block, UTF-8, CR LF line ends.
inline std::string drawBlock(const PublishedDraw& d) {
    std::string s;
    auto line = [&s](const std::string& text) { s += text + "\r\n"; };
    line("<table class=\"result\">");
    line("<tr><th colspan=\"6\">第" + std::to_string(d.draw) + "回</th></tr>");
    line("<tr><td colspan=\"6\">H" + std::to_string(d.year - 1988) + "." + std::to_string(d.month) + "." +
         std::to_string(d.day) + "</td></tr>");
    line("<tr><td> " + twoDigits(d.main[0]) + " </td>");
    line("<td> " + twoDigits(d.main[1]) + " </td>");
    line("<td> " + twoDigits(d.main[2]) + " </td>");
    line("<td>本数字</td>");
    line("<td class=\"bonus\"> " + twoDigits(d.bonus) + " </td>");
    line("<td>ボーナス</td>");
    line("<td>口</td>");
    line("<td> " + twoDigits(d.main[3]) + " </td>");
    line("<td> " + twoDigits(d.main[4]) + " </td>");
    line("<td> " + twoDigits(d.main[5]) + " </td></tr>");
    for (std::size_t k = 0; k < 5; ++k) {
        line("<tr><td>" + std::to_string(k + 1) + "等</td>");
        line("<td>" + std::string(d.prizes[k].empty() ? "0" : "12") + "口</td>");
        if (d.prizes[k].empty())
            line("<td>該当なし</td></tr>");
        else
            line("<td> " + prizeText(d.prizes[k]) + "円 </td></tr>");
    }
    line("</table>");
    return s;
}

// The page of one month in Shift_JIS; empty when no draw fell in that month.
inline std::string monthPage(const std::vector<PublishedDraw>& draws, int year, int month) {
    std::string body;
    for (const PublishedDraw& d : draws)
        if (d.year == year && d.month == month)
            body += drawBlock(d);
    if (body.empty())
        return {};
    return utf8ToCp932("<html><head><title>ロト6 当せん番号</title></head><body>\r\n" + body +
                       "</body></html>\r\n");
}

// "/miniloto/lt6-h1510.html" -> the page of October 2003, or "" for another path.
inline std::string pageForPath(const std::vector<PublishedDraw>& draws, const std::string& path) {
    int heisei = 0, yymm = 0;
    if (std::sscanf(path.c_str(), "/miniloto/lt6-h%d.html", &yymm) != 1)
        return {};
    heisei = yymm / 100;
    return monthPage(draws, heisei + 1988, yymm % 100);
}

} // namespace tsumugi::test
