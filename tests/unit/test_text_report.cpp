/*
 * Checks the plain-text reports. The purchase list and the result report are built as a sequence
 * of text pieces, encoded to CP932 with CRLF line ends, and written to a file. The tests pin the
 * exact layout and the price of 200円 per pattern. They also check the rank sections, built from a
 * judgement list that may be shorter than the patterns, and that fields are copied from a
 * document. A failed write must leave neither the target file nor any other file behind.
 */
#include "common/files.h"
#include "common/sjis.h"
#include "output/output_texts.h"
#include "output/text_report.h"
#include "support/refusals.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

ReportFields judgedFields() {
    ReportFields f;
    f.drawNumberText = "155";
    // The fields are kept as typed: numbers with and without leading zeros, and prize texts with
    // or without separators, or empty. The reports must print them unchanged.
    f.winningNumberText = {"5", "06", "7", "18", "22", "27"};
    f.bonusNumberText = "41";
    f.prizeAmountText = {"200,000,000", "10000000", "500,000", "", "1000"};
    f.winnerCount = {1, 0, 2, 0, 3};
    f.winAmountText = {"200,000,000", "0", "1,000,000", "0", "3,000", "201,003,000"};
    return f;
}

// The process id keeps concurrent test runs apart. Any leftover folder of the same name is removed
// first, so the file count below starts from nothing.
fs::path freshFolder(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tsumugi_report_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(PatternListReport, TitleCountPriceAndLines) {
    ReportFields f;
    f.drawNumberText = "1234";
    const PatternList patterns = {Pattern(1, 2, 3, 4, 5, 6), Pattern(43, 12, 7, 30, 21, 9),
                                  Pattern(1, 2, 3, 4, 5, 7), Pattern(8, 9, 10, 11, 12, 13)};
    const TextReport report = buildPatternListReport(f, patterns);
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0], "\n");
    EXPECT_EQ(report[1], "第　1234　回　　ロト6　　購入パターンリスト\n\n");
    // Four patterns at 200円 each give 800円. Each pattern prints in its stored order, not sorted,
    // with numbers padded to two digits and a five-digit index starting at 00001.
    EXPECT_EQ(report[2], "購入パターン数：4口　　購入金額：800円\n\n"
                         "00001:  [01] [02] [03] [04] [05] [06] \n"
                         "00002:  [43] [12] [07] [30] [21] [09] \n"
                         "00003:  [01] [02] [03] [04] [05] [07] \n"
                         "00004:  [08] [09] [10] [11] [12] [13] \n");
}

TEST(PatternListReport, FileBytesAreShiftJisWithCrLf) {
    ReportFields f; // an empty draw number: 第, two U+3000 and 回
    const PatternList patterns(1234, Pattern(1, 2, 3, 4, 5, 6));
    const std::string bytes = encodeTextReport(buildPatternListReport(f, patterns));
    const std::string head =
        "\r\n"
        "\x91\xe6\x81\x40\x81\x40\x89\xf1\x81\x40\x81\x40\x83\x8d\x83\x67"
        "6\x81\x40\x81\x40\x8d\x77\x93\xfc\x83\x70\x83\x5e\x81\x5b\x83\x93\x83\x8a\x83\x58\x83\x67"
        "\r\n\r\n";
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // 1234 patterns cost 246,800円, so the amount gains a thousands separator while the pattern
    // count does not.
    EXPECT_EQ(cp932ToUtf8(bytes.substr(head.size(), bytes.find("\r\n", head.size()) - head.size())),
              "購入パターン数：1234口　　購入金額：246,800円");
    const std::string last = "01234:  [01] [02] [03] [04] [05] [06] \r\n";
    EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);
    // The report's first piece, a lone LF, becomes CRLF, which puts the first LF at offset 1.
    EXPECT_EQ(bytes.find('\n'), 1u);
    // Every LF has its CR.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_EQ(bytes[i - 1], '\r') << i;
        }
    }
}

TEST(ResultReport, FieldsAsTypedAndWinnersByRank) {
    const PatternList patterns = {Pattern(5, 6, 7, 18, 22, 27), Pattern(1, 2, 3, 4, 8, 9),
                                  Pattern(27, 22, 18, 9, 10, 11), Pattern(5, 6, 7, 18, 1, 2),
                                  Pattern(5, 6, 7, 18, 22, 27)};
    // The last pattern came after the judgement: no rank for it.
    const NumberList ranks = {1, 0, 5, 4};
    const TextReport report = buildResultReport(judgedFields(), patterns, ranks);
    ASSERT_EQ(report.size(), 5u);
    EXPECT_EQ(report[0], "\n");
    EXPECT_EQ(report[1], "第　155　回　　ロト6　　結果\n\n");
    EXPECT_EQ(report[2], "当選数字：\n　本数字：[5] [06] [7] [18] [22] [27]　ボーナス数字：[41]\n\n");
    // Each line takes the prize text, winner count and amount text as given. An empty prize text
    // leaves just 円, and no figure is computed here.
    EXPECT_EQ(report[3], "当選金額：\n"
                         "　1等：200,000,000円　×　1口　＝　200,000,000円\n"
                         "　2等：10000000円　×　0口　＝　0円\n"
                         "　3等：500,000円　×　2口　＝　1,000,000円\n"
                         "　4等：円　×　0口　＝　0円\n"
                         "　5等：1000円　×　3口　＝　3,000円\n"
                         "　合計：201,003,000円\n\n");
    // The winners under each rank come from the judgement list, not from the winner counts, so 3等
    // shows なし even though its count is 2.
    EXPECT_EQ(report[4], "\n<1等>\n00001:  [05] [06] [07] [18] [22] [27] \n"
                         "\n<2等>\nなし\n"
                         "\n<3等>\nなし\n"
                         "\n<4等>\n00004:  [05] [06] [07] [18] [01] [02] \n"
                         "\n<5等>\n00003:  [27] [22] [18] [09] [10] [11] \n");
}

TEST(ResultReport, WithoutWinnersAndWithoutJudgement) {
    const PatternList patterns = {Pattern(1, 2, 3, 4, 5, 6), Pattern(7, 8, 9, 10, 11, 12)};
    ReportFields f;
    f.winAmountText = {"0", "0", "0", "0", "0", "0"};
    const TextReport none = buildResultReport(f, patterns, {0, 0});
    EXPECT_EQ(none[1], "第　　回　　ロト6　　結果\n\n");
    EXPECT_EQ(none[2], "当選数字：\n　本数字：[] [] [] [] [] []　ボーナス数字：[]\n\n");
    EXPECT_EQ(none[4], "\n<1等>\nなし\n\n<2等>\nなし\n\n<3等>\nなし\n\n<4等>\nなし\n\n<5等>\nなし\n");
    // With no judgement at all, the winners piece is empty rather than a list of なし sections.
    EXPECT_EQ(buildResultReport(f, patterns, {})[4], "");

    const std::string bytes = encodeTextReport(none);
    EXPECT_NE(bytes.find("\r\n<5\x93\x99>\r\n\x82\xc8\x82\xb5\r\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "\x82\xc8\x82\xb5\r\n");
}

TEST(ResultReport, FieldsComeFromTheDocument) {
    CDocument doc;
    doc.m_drawNumberText = "7";
    doc.m_winningNumberText = {"1", "2", "3", "4", "5", "6"};
    doc.m_bonusNumberText = "7";
    doc.m_winnerCount = {0, 0, 0, 1, 0};
    doc.m_winAmountText = {"0", "0", "0", "9,000", "0", "9,000"};
    const ReportFields f = reportFieldsOf(doc);
    EXPECT_EQ(f.drawNumberText, "7");
    EXPECT_EQ(f.winningNumberText[5], "6");
    EXPECT_EQ(f.bonusNumberText, "7");
    EXPECT_EQ(f.winnerCount[3], 1);
    EXPECT_EQ(f.winAmountText[5], "9,000");
}

TEST(ReportFile, WrittenWholeOrNotAtAll) {
    const fs::path dir = freshFolder("write");
    const TextReport report =
        buildPatternListReport(ReportFields{}, PatternList(3, Pattern(1, 2, 3, 4, 5, 6)));

    // Replaces what was there.
    { std::ofstream(dir / "r.txt") << "old old old old old old old old old old old old old old old old old"; }
    EXPECT_EQ(test::refusalText(writeTextReport(dir / "r.txt", report)), "");
    EXPECT_EQ(readFileBytes(dir / "r.txt"), encodeTextReport(report));

    // A folder that cannot hold the file (its "folder" is a file).
    EXPECT_EQ(test::refusalText(writeTextReport(dir / "r.txt" / "x.txt", report)), output_text::ExportFailed);

    // A write that fails part-way, as on a full disk: the file size limit stops it.
    const PatternList many(5000, Pattern(1, 2, 3, 4, 5, 6));
    const TextReport big = buildPatternListReport(ReportFields{}, many);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // With SIGXFSZ ignored, hitting the size limit makes the write fail with an error instead of
    // ending the process. The limit and the handler are restored right after the write, so the
    // checks and later tests can write again.
    const Outcome<void> failed = writeTextReport(dir / "big.txt", big);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(test::refusalText(failed), output_text::ExportFailed);
    // The failed write leaves no partial file, and the folder count of one shows that no temporary
    // file was left either.
    EXPECT_FALSE(fs::exists(dir / "big.txt"));
    // Nothing but the report written before is left in the folder.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
    fs::remove_all(dir);
}
