#include "common/sjis.h"
#include "drawdb/page_scanner.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace tsumugi;

namespace {

std::string sjis(const std::string& utf8) {
    return utf8ToCp932(utf8);
}

// Lines (UTF-8) after a key line for draw 155, joined with the given line end.
std::string page(const std::vector<std::string>& lines, const std::string& eol = "\n") {
    std::string body = sjis("<tr><th>第155回</th></tr>") + eol;
    for (const std::string& line : lines)
        body += sjis(line) + eol;
    return body;
}

const std::vector<std::string> Example = {"H15.10.2", "01", "07", "15", "本数字", "09",
                                          "x",        "口", "29", "33", "38"};

} // namespace

TEST(CleanLine, RemovesTagsThenSpaces) {
    const struct {
        std::string raw;
        std::string cleaned;
    } cases[] = {
        {"<td> 4 2 </td>", "42"},
        {"a>b<c>d", "a>bd"}, // the ">" before the first "<" stays
        {"<b>x</b><i>y</i>", "xy"},
        {"x<y", "x<y"},      // no ">" after the "<": the rest stays
        {"<a>x < y", "x<y"}, // ... and still loses its spaces
        {"<<a>b>", "b>"},
        {"\t1\t", "\t1\t"},         // tabs stay
        {sjis("　1"), sjis("　1")}, // so does a full-width space
        {"", ""},
        // A ">" right after a lead byte is that character's second byte, not a tag end.
        {"<a\x81>b>c", "c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanLine(c.raw), c.cleaned) << c.raw;
}

TEST(SearchKey, IsShiftJis) {
    EXPECT_EQ(searchKey("123"), ">\x91\xe6"
                                "123\x89\xf1<");
}

TEST(ScanPage, PassesOverDatesLabelsCountsAndTheLineAfterTheBonus) {
    for (const std::string eol : {"\n", "\r\n"}) {
        const auto draw = scanPage(page(Example, eol), "155", false);
        ASSERT_TRUE(draw) << "eol " << eol.size();
        EXPECT_EQ(draw->mainNumbers, (std::array<std::string, 6>{"01", "07", "15", "29", "33", "38"}));
        EXPECT_EQ(draw->bonus, "09");
    }
    // The line right after the bonus is lost even when it is a number.
    auto lost = Example;
    lost[6] = "29";
    lost[7] = "30";
    const auto draw = scanPage(page(lost, "\r\n"), "155", false);
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->mainNumbers, (std::array<std::string, 6>{"01", "07", "15", "30", "29", "33"}));
}

TEST(ScanPage, FindsTheRightDrawAmongSeveral) {
    const std::string body = sjis("<th>第154回</th>\n01\n02\n03\n04\nx\n05\n06\n07\n") +
                             sjis("<th>第1550回</th>\n11\n12\n13\n14\nx\n15\n16\n17\n") + page(Example);
    const auto draw = scanPage(body, "155", false);
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->mainNumbers[0], "01");
    EXPECT_EQ(draw->mainNumbers[5], "38");
    EXPECT_FALSE(scanPage(body, "15", false));
}

TEST(ScanPage, KeyMustStartOnACharacterBoundary) {
    // After the lead byte 0x82 the ">" is the character's second byte: no key there.
    const std::string tail = sjis("第155回<\n01\n02\n03\n04\nx\n05\n06\n07\n");
    EXPECT_FALSE(scanPage("\x82>" + tail, "155", false));
    EXPECT_TRUE(scanPage("\x82\xa0>" + tail, "155", false)); // a whole character before it
}

TEST(ScanPage, SearchesInsideLinesRespectDoubleByteCharacters) {
    // 0x83 0x48 is one character whose second byte is "H": a two-byte number line,
    // not a date. 0x83 0x89 0x7E ("ラ~") holds the bytes of "円" across a character
    // boundary and is no amount.
    std::string body = sjis("<th>第155回</th>\n") + "\x83\x48\n02\n03\n04\nx\n05\n06\n07\n" +
                       "\x83\x89\x7e\n" + sjis("1,000円\n2円\n3円\n4円\n5円\n");
    const auto draw = scanPage(body, "155", true);
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->mainNumbers[0], "\x83\x48");
    EXPECT_EQ(draw->prizeAmounts, (std::array<std::string, 5>{"1,000", "2", "3", "4", "5"}));
}

TEST(ScanPage, PrizeAmountsForTheMainForm) {
    auto lines = Example;
    for (const char* line :
         {"<td>1等</td>", "<td>0口</td>", "<td>該当なし</td>", "<td>2等</td>", "<td>5口</td>",
          "<td> 30,011,300円 </td>", "3等 370,300円（12口）", "4等 8,400円", "<b>5等</b>", "1,000円", "後"})
        lines.push_back(line);
    const auto withPrizes = scanPage(page(lines), "155", true);
    ASSERT_TRUE(withPrizes);
    EXPECT_EQ(withPrizes->prizeAmounts,
              (std::array<std::string, 5>{sjis("該当なし"), "30,011,300", sjis("3等370,300"),
                                          sjis("4等8,400"), "1,000"}));
    const auto without = scanPage(page(lines), "155", false);
    ASSERT_TRUE(without);
    EXPECT_EQ(without->prizeAmounts, (std::array<std::string, 5>{}));
}

TEST(ScanPage, AmountsTakenWhenTheDrawsOwnBlockGivesThem) {
    const std::string numbers = page(Example);
    const std::string amounts = sjis("1等\n該当なし\n2等\n30,011,300円\n370,300円\n8,400円\n1,000円\n");
    const auto given = scanPage(numbers + amounts, "155", PrizeScan::TakeIfThere);
    ASSERT_TRUE(given);
    EXPECT_EQ(given->prizeAmounts,
              (std::array<std::string, 5>{sjis("該当なし"), "30,011,300", "370,300", "8,400", "1,000"}));
    // Without amounts, or with fewer than five before the next draw's heading, the draw is
    // still found, with none of them: never another draw's.
    const std::string next = sjis("<th>第156回</th>\n") + amounts;
    const std::string partial = numbers + sjis("1,000,000円\n50,000円\n");
    for (const std::string& body : {numbers, numbers + next, partial, partial + next}) {
        const auto draw = scanPage(body, "155", PrizeScan::TakeIfThere);
        ASSERT_TRUE(draw);
        EXPECT_EQ(draw->mainNumbers, (std::array<std::string, 6>{"01", "07", "15", "29", "33", "38"}));
        EXPECT_EQ(draw->prizeAmounts, (std::array<std::string, 5>{}));
    }
    // The main form's scan takes the next heading's amounts, as it always did.
    EXPECT_TRUE(scanPage(numbers + next, "155", PrizeScan::Require));
}

TEST(ScanPage, BodyEndingBeforeAllValuesIsNotFound) {
    const std::string full = page(Example);
    EXPECT_FALSE(scanPage(sjis("<th>第155回</th>"), "155", false)); // cut right after the key line
    EXPECT_FALSE(scanPage(page({"H15.10.2", "01", "07", "15"}), "155", false));
    EXPECT_FALSE(scanPage(page({"H15.10.2", "01", "07", "15", "x", "09"}), "155", false));
    // The last line counts without its LF, and nothing after the sixth number is needed.
    std::string noFinalLf = full.substr(0, full.size() - 1);
    EXPECT_TRUE(scanPage(noFinalLf, "155", false));
    // The main form needs the amounts too.
    EXPECT_FALSE(scanPage(full, "155", true));
    EXPECT_FALSE(scanPage(full + sjis("1円\n2円\n3円\n4円\n"), "155", true));
    EXPECT_TRUE(scanPage(full + sjis("1円\n2円\n3円\n4円\n5円"), "155", true));
    EXPECT_FALSE(scanPage("", "155", false));
}

TEST(ScanPage, CarriageReturnsAreDroppedEverywhere) {
    const std::string body = sjis("<th>第155回</th>\r\n") + "0\r1\n\r02\r\n03\n04\nx\n05\n06\r\r\n07";
    const auto draw = scanPage(body, "155", false);
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->mainNumbers, (std::array<std::string, 6>{"01", "02", "03", "05", "06", "07"}));
    EXPECT_EQ(draw->bonus, "04");
}

TEST(ScanPage, ValuesAreTakenAsTheyStand) {
    // No check that a value is a number: the requester decides.
    const auto draw =
        scanPage(page({"ab", "口x", "cd", "ef", "gh", "ij", "kl", "mn", "op", "qr"}), "155", false);
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->mainNumbers, (std::array<std::string, 6>{"ab", "cd", "ef", "kl", "mn", "op"}));
    EXPECT_EQ(draw->bonus, "gh");
}

TEST(ScanPage, KeepsTheDateBeforeTheNumbers) {
    const struct {
        std::string line;
        int year, month, day;
    } cases[] = {
        {"<td> H15.10.2 </td>", 2003, 10, 2},
        {"R7.5.1", 2025, 5, 1},
        {"2026/12/17", 2026, 12, 17},
        {"H15.13.2", 0, 0, 0},
        {"第H15.10.2", 0, 0, 0},
        {"本数字", 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = Example;
        lines[0] = c.line;
        const auto draw = scanPage(page(lines), "155", false);
        ASSERT_TRUE(draw) << c.line;
        EXPECT_EQ(draw->mainNumbers[0], "01") << c.line;
        EXPECT_EQ(std::make_tuple(draw->year, draw->month, draw->day),
                  std::make_tuple(c.year, c.month, c.day))
            << c.line;
    }
}
