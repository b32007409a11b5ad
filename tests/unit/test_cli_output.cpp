/*
 * Tests the command-line reports and mark-sheet output end to end by calling `cli::runCli`
 * in-process, or the built program through a shell for the PDF cases. Each test saves a document
 * as week.tsg in a per-test temporary folder, runs one command against it, and checks the exact
 * output. The checks cover the file bytes written, the text sent to the output and error streams,
 * and the exit status. Status 0 means success, 1 a refusal or failure, and 2 a usage error. The
 * PDF tests rasterise or read the produced file with poppler tools and skip themselves when those
 * tools are absent.
 */
#include "cli/cli.h"
#include "common/files.h"
#include "common/sjis.h"
#include "output/marksheet.h"
#include "patterns/docfile.h"
#include "patterns/render.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

// Holds what one in-process run gave back: the exit status plus everything written to the output
// and error streams.
struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// Seven distinct six-number tickets; later tests refer to them by position, such as pattern 6 = 43
// 32 22 12 2 39 and pattern 7 = 5 15 25 35 38 28.
PatternList sevenPatterns() {
    return {{1, 2, 3, 4, 5, 6},     {10, 11, 20, 21, 30, 31}, {41, 42, 43, 1, 9, 19},
            {7, 17, 27, 37, 40, 8}, {12, 13, 14, 15, 16, 18}, {43, 32, 22, 12, 2, 39},
            {5, 15, 25, 35, 38, 28}};
}

class CliOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id and the test name, so parallel test processes and
        // different tests never share a folder.
        m_dir = fs::temp_directory_path() / ("tsumugi_cli_output_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier crashed run left under the same name before recreating the
        // folder empty.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the command in-process with `m_dir` as the folder that relative names such as week.tsg
    // and list.txt resolve against.
    CliResult run(std::vector<std::string> words) {
        // Every run is pointed at a profile inside the test folder, so no profile elsewhere on the
        // machine is read or written.
        words.push_back("--profile");
        words.push_back((m_dir / "profile.ini").string());
        std::ostringstream out, err;
        const int status = cli::runCli(words, out, err, m_dir);
        return {status, out.str(), err.str()};
    }

    void writeDocument(const CDocument& doc) {
        // The copy lets a const document be handed to `saveDocumentFile`, which is given a
        // modifiable document.
        CDocument copy = doc;
        ASSERT_TRUE(saveDocumentFile(copy, m_dir / "week.tsg").ok());
    }
    // Builds a fresh document with default print settings, holding the given tickets and their
    // rendered text.
    static CDocument documentWith(const PatternList& patterns) {
        CDocument doc;
        doc.clearContents();
        doc.initNew(PrintSettings{});
        doc.m_patterns = patterns;
        // The rendered pattern text must be set as well, because the report commands refuse a
        // document whose pane text is empty.
        doc.m_patternText = renderPatterns(patterns);
        return doc;
    }

    // Set by `SetUp` before each test and deleted with its contents in `TearDown`.
    fs::path m_dir;
};

} // namespace

// The purchase list is written in the Windows code page with CRLF line ends. Each ticket is
// numbered with five digits and its numbers are zero-padded in brackets. Two tickets give 2口 and
// 400円, 200 per ticket.
TEST_F(CliOutput, PurchaseReportFileBytes) {
    CDocument doc = documentWith({{1, 2, 3, 4, 5, 6}, {43, 12, 7, 30, 21, 9}});
    doc.m_drawNumberText = "1850";
    writeDocument(doc);
    const CliResult r = run({"report", "purchase", "week.tsg", "--out", "list.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Writing to `--out` leaves standard output empty.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFileBytes(m_dir / "list.txt"),
              utf8ToCp932("\r\n第　1850　回　　ロト6　　購入パターンリスト\r\n\r\n"
                          "購入パターン数：2口　　購入金額：400円\r\n\r\n"
                          "00001:  [01] [02] [03] [04] [05] [06] \r\n"
                          "00002:  [43] [12] [07] [30] [21] [09] \r\n"));
}

// In the result report, winning numbers are printed unpadded ([5]) while the ticket list below
// pads them ([05]).
TEST_F(CliOutput, ResultReportFileBytes) {
    CDocument doc = documentWith({{5, 6, 7, 18, 22, 27}, {1, 2, 3, 4, 8, 9}});
    doc.m_drawNumberText = "155";
    doc.m_winningNumberText = {"5", "6", "7", "18", "22", "27"};
    doc.m_bonusNumberText = "41";
    // Ranks 2 to 5 have an empty prize text, so their lines show just 円 with nothing before it.
    doc.m_prizeAmountText = {"100000000", "", "", "", ""};
    doc.m_winnerCount = {1, 0, 0, 0, 0};
    // Six amounts are given: one per rank and the total last, printed on the 合計 line.
    doc.m_winAmountText = {"100,000,000", "0", "0", "0", "0", "100,000,000"};
    // One rank per ticket: the first ticket is rank 1 and is listed under <1等>, the second has
    // rank 0 and appears nowhere. Every empty rank prints なし.
    doc.m_prizeRanks = {1, 0};
    doc.m_resultText = "x";
    writeDocument(doc);
    const CliResult r = run({"report", "result", "week.tsg", "--out", "result.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        readFileBytes(m_dir / "result.txt"),
        utf8ToCp932("\r\n第　155　回　　ロト6　　結果\r\n\r\n"
                    "当選数字：\r\n　本数字：[5] [6] [7] [18] [22] [27]　ボーナス数字：[41]\r\n\r\n"
                    "当選金額：\r\n"
                    "　1等：100000000円　×　1口　＝　100,000,000円\r\n"
                    "　2等：円　×　0口　＝　0円\r\n"
                    "　3等：円　×　0口　＝　0円\r\n"
                    "　4等：円　×　0口　＝　0円\r\n"
                    "　5等：円　×　0口　＝　0円\r\n"
                    "　合計：100,000,000円\r\n\r\n"
                    "\r\n<1等>\r\n00001:  [05] [06] [07] [18] [22] [27] \r\n"
                    "\r\n<2等>\r\nなし\r\n\r\n<3等>\r\nなし\r\n\r\n<4等>\r\nなし\r\n\r\n<5等>\r\nなし\r\n"));
}

// Refusals of a valid command end with status 1 and a one-line message; malformed command lines
// end with status 2 and the usage text.
TEST_F(CliOutput, ReportRefusalsAndFailures) {
    CDocument doc = documentWith({});
    writeDocument(doc);
    // The menu commands are disabled without their pane text.
    CliResult r = run({"report", "purchase", "week.tsg", "--out", "a.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "購入パターンリストがありません。\n");
    r = run({"report", "result", "week.tsg", "--out", "a.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "結果がありません。\n");
    // A refused report creates no output file.
    EXPECT_FALSE(fs::exists(m_dir / "a.txt"));

    writeDocument(documentWith(sevenPatterns()));
    // A regular file named plain makes plain/a.txt impossible to create, which forces a write
    // failure.
    std::ofstream(m_dir / "plain") << "a file, not a folder";
    r = run({"report", "purchase", "week.tsg", "--out", "plain/a.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "エラーが発生しました。\n");

    // Cases: a missing `--out`, an unknown report kind, and a missing report kind, each a usage
    // error.
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"report", "purchase", "week.tsg"},
                                               {"report", "sales", "week.tsg", "--out", "a.txt"},
                                               {"report", "week.tsg", "--out", "a.txt"}}) {
        r = run(words);
        EXPECT_EQ(r.status, 2) << words[1];
        EXPECT_NE(r.err.find("usage: tsumugi-cli report purchase|result DOC --out FILE"), std::string::npos);
    }
}

// `--layout 2` prints the rectangles of page 2 in layout units. Each line holds left, top, right
// and bottom, with y negative down the page. The page text shows page 2 spans No.00006 to 00010,
// so the seven tickets fill five slots on page 1 and two here.
TEST_F(CliOutput, LayoutOfTheLastPartialPage) {
    CDocument doc = documentWith(sevenPatterns());
    doc.m_printSettings.sheetOrientation = 1;
    doc.m_printSettings.printUnitMark = 1;
    doc.m_printSettings.unitCount = 2;
    writeDocument(doc);
    // Twelve rectangles belong to the two tickets, six each, and one further rectangle follows
    // them; the text lines come last.
    const CliResult r = run({"marksheet", "week.tsg", "--layout", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Pattern 6 (43 32 22 12 2 39) in slot 0, pattern 7 (5 15 25 35 38 28) in slot 1.
    EXPECT_EQ(r.out, "528 -276 538 -316\n"
                     "486 -213 496 -253\n"
                     "444 -213 454 -253\n"
                     "402 -213 412 -253\n"
                     "360 -213 370 -253\n"
                     "486 -654 496 -694\n"
                     "570 -402 580 -442\n"
                     "612 -402 622 -442\n"
                     "654 -402 664 -442\n"
                     "696 -402 706 -442\n"
                     "696 -591 706 -631\n"
                     "654 -591 664 -631\n"
                     "1452 -213 1462 -253\n"
                     "text 70 -70 2 Page\n"
                     "text 70 -110 No.00006\n"
                     "text 70 -150  - 00010\n");
}

// An empty document is refused with status 1 before any layout is made; every malformed option set
// after it is a usage error.
TEST_F(CliOutput, LayoutAndPdfRefusals) {
    writeDocument(documentWith({}));
    CliResult r = run({"marksheet", "week.tsg", "--layout", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "パターンがありません。\n");

    writeDocument(documentWith(sevenPatterns()));
    // Cases: page 3 and page 0 are outside the two pages that seven tickets fill, and neither
    // `--layout` nor `--pdf` is given. Then `--layout` and `--pdf` together, a range past the last
    // page, a reversed range, and a range that is not a number.
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"marksheet", "week.tsg", "--layout", "3"},
                                               {"marksheet", "week.tsg", "--layout", "0"},
                                               {"marksheet", "week.tsg"},
                                               {"marksheet", "week.tsg", "--layout", "1", "--pdf", "a.pdf"},
                                               {"marksheet", "week.tsg", "--pdf", "a.pdf", "--pages", "2-3"},
                                               {"marksheet", "week.tsg", "--pdf", "a.pdf", "--pages", "2-1"},
                                               {"marksheet", "week.tsg", "--pdf", "a.pdf", "--pages", "x"}}) {
        r = run(words);
        EXPECT_EQ(r.status, 2) << words.back();
        EXPECT_NE(r.err.find("usage: tsumugi-cli marksheet"), std::string::npos);
    }
    // None of the rejected PDF requests may leave a file behind.
    EXPECT_FALSE(fs::exists(m_dir / "a.pdf"));
}

#ifndef TSUMUGI_HAVE_PDF

// Built only when PDF support is compiled out: the request is refused with status 1 and no file is
// created.
TEST_F(CliOutput, PdfNeedsTheQtBuild) {
    writeDocument(documentWith(sevenPatterns()));
    const CliResult r = run({"marksheet", "week.tsg", "--pdf", "a.pdf"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "PDF output needs the Qt build of tsumugi-cli.\n");
    EXPECT_FALSE(fs::exists(m_dir / "a.pdf"));
}

#else

namespace {

// A binary PGM (P5) as written by pdftoppm -gray.
struct Gray {
    // `pixels` holds `width` × `height` bytes, one grey level per pixel, row by row from the top.
    int width = 0, height = 0;
    std::string pixels;
    // Anything darker than mid-grey counts as ink; with anti-aliasing off the pixels are expected
    // to be near 0 or 255.
    bool black(int x, int y) const {
        return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * width + x]) < 128;
    }
};

Gray readPgm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Gray g;
    in >> magic >> g.width >> g.height >> maxValue;
    // Consumes the single whitespace byte that separates the header from the binary pixel data, so
    // the read starts at the first pixel.
    in.get();
    g.pixels.resize(static_cast<std::size_t>(g.width) * g.height);
    in.read(g.pixels.data(), static_cast<std::streamsize>(g.pixels.size()));
    return g;
}

// The "Pages:" figure of pdfinfo's report; -1 when there is none.
int pdfPages(const std::string& info) {
    const auto at = info.find("Pages:");
    // `atoi` skips the spaces after the 6-character label and stops at the end of the number.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Runs a command through the shell and returns its standard output, collected 512 bytes at a time;
// it returns an empty string if the pipe cannot be opened.
std::string shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

} // namespace

// Each page is rasterised and compared pixel by pixel with the layout's rectangles. Every pixel
// inside a mark must be black and every pixel outside must be white, in both sheet orientations.
TEST_F(CliOutput, PdfPagesHoldTheMarksWhereTheLayoutSays) {
    // `command -v` prints nothing when neither tool is found; that empty output is taken as the
    // tools being absent.
    if (shell("command -v pdftoppm pdfinfo").empty())
        GTEST_SKIP() << "poppler-utils (pdftoppm, pdfinfo) not installed";
    // Orientation 1 is the landscape case, checked against 842 × 595 pts and a 2970-pixel width; 0
    // is portrait.
    for (int orientation : {1, 0}) {
        SCOPED_TRACE(orientation);
        CDocument doc = documentWith(sevenPatterns());
        doc.m_printSettings.sheetOrientation = orientation;
        // With the index off, no page text adds black pixels, so any black pixel outside a mark
        // counts as stray.
        doc.m_printSettings.printIndex = 0;
        doc.m_printSettings.printContinuationMark = 1;
        doc.m_printSettings.continuationCount = 4;
        // Non-zero offsets check that the PDF applies the same shift the layout reports.
        doc.m_printSettings.offsetX = 13;
        doc.m_printSettings.offsetY = -21;
        writeDocument(doc);
        // A process of its own, as the user runs it: no application object yet.
        const std::string cli = std::string("cd '") + m_dir.string() + "' && '" + TSUMUGI_CLI_PATH +
                                "' marksheet week.tsg --pdf sheets.pdf --profile none.ini 2>stderr.txt";
        // Runs from the test folder, so week.tsg, sheets.pdf and stderr.txt are all relative to
        // it.
        ASSERT_EQ(std::system(cli.c_str()), 0);
        EXPECT_EQ(readFileBytes(m_dir / "stderr.txt"), ""); // nothing but the program's own messages
        const std::string info = shell("pdfinfo '" + (m_dir / "sheets.pdf").string() + "'");
        // Seven tickets in this layout fill two pages.
        EXPECT_EQ(pdfPages(info), 2) << info;
        // A4 in whole points, turned for 横.
        EXPECT_NE(info.find(orientation == 1 ? "842 x 595 pts" : "595 x 842 pts"), std::string::npos) << info;

        // 254 dots an inch: one pixel is 0.1 mm.
        ASSERT_EQ(std::system(("pdftoppm -r 254 -gray -aa no -aaVector no '" +
                               (m_dir / "sheets.pdf").string() + "' '" + (m_dir / "page").string() + "'")
                                  .c_str()),
                  0);
        // At 254 dpi one pixel is 0.1 mm, and a layout unit maps to one pixel. A rectangle with
        // top −213 and bottom −253 covers pixel rows 213 to 252.
        for (int page = 1; page <= 2; ++page) {
            const Gray g = readPgm(m_dir / ("page-" + std::to_string(page) + ".pgm"));
            // A4 is 297 × 210 mm, so the page is 2970 or 2100 pixels wide, give or take one for
            // rounding.
            ASSERT_NEAR(g.width, orientation == 1 ? 2970 : 2100, 1);
            // The expected marks come from the same layout function the program uses, called with
            // the document's print settings and the 1-based page number.
            const MarkSheetPage layout = layoutMarkSheetPage(doc.m_patterns, doc.m_printSettings, page);
            // A mask of the page, set to 1 where some mark covers the pixel.
            std::vector<char> inside(g.pixels.size(), 0);
            for (const MarkRect& m : layout.marks)
                for (int y = -m.top; y < -m.bottom; ++y)
                    for (int x = m.left; x < m.right; ++x)
                        inside[static_cast<std::size_t>(y) * g.width + x] = 1;
            // `missing` counts mark pixels left white; `stray` counts black pixels outside any
            // mark.
            int missing = 0, stray = 0;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    const bool in = inside[static_cast<std::size_t>(y) * g.width + x];
                    missing += in && !g.black(x, y);
                    stray += !in && g.black(x, y);
                }
            EXPECT_EQ(missing, 0) << "page " << page;
            EXPECT_EQ(stray, 0) << "page " << page;
        }
    }
}

// With 25 tickets cycled from the seven and pages 2-3 requested, the PDF holds two pages. Page 2
// covers tickets 6 to 10 and page 3 starts at ticket 11; page 1 is left out.
TEST_F(CliOutput, PdfPageRangeAndIndex) {
    if (shell("command -v pdftoppm pdfinfo").empty())
        GTEST_SKIP() << "poppler-utils (pdftoppm, pdfinfo) not installed";
    PatternList patterns;
    // The index `i % 7` repeats the seven tickets in order: 0..6, 0..6, and so on.
    for (int i = 0; i < 25; ++i)
        patterns.push_back(sevenPatterns()[static_cast<std::size_t>(i % 7)]);
    CDocument doc = documentWith(patterns);
    doc.m_printSettings.sheetOrientation = 1;
    writeDocument(doc);
    const std::string cli = std::string("cd '") + m_dir.string() + "' && '" + TSUMUGI_CLI_PATH +
                            "' marksheet week.tsg --pdf range.pdf --pages 2-3 --profile none.ini";
    ASSERT_EQ(std::system(cli.c_str()), 0);
    EXPECT_EQ(pdfPages(shell("pdfinfo '" + (m_dir / "range.pdf").string() + "'")), 2);
    // `-layout` keeps each line of page text together, so "2 Page" and "- 00010" can be found as
    // written.
    const std::string text = shell("pdftotext -layout '" + (m_dir / "range.pdf").string() + "' -");
    EXPECT_NE(text.find("2 Page"), std::string::npos) << text;
    EXPECT_NE(text.find("No.00006"), std::string::npos) << text;
    EXPECT_NE(text.find("- 00010"), std::string::npos) << text;
    EXPECT_NE(text.find("3 Page"), std::string::npos) << text;
    EXPECT_NE(text.find("No.00011"), std::string::npos) << text;
    EXPECT_EQ(text.find("1 Page"), std::string::npos) << text;
}

// A PDF that cannot be written whole (the file-size limit, a folder that may not be
// written) is reported, and the PDF already there stays as it was.
TEST_F(CliOutput, PdfWriteFailureKeepsTheOldPdf) {
    // First a good PDF is produced, then each failing run must leave it byte for byte unchanged
    // and must add no other file.
    writeDocument(documentWith(sevenPatterns()));
    fs::create_directories(m_dir / "out");
    const std::string cli =
        "cd '" + m_dir.string() + "' && '" + TSUMUGI_CLI_PATH + "' marksheet week.tsg --pdf ";
    ASSERT_EQ(std::system((cli + "out/sheets.pdf --profile none.ini").c_str()), 0);
    const std::string good = readFileBytes(m_dir / "out" / "sheets.pdf");
    ASSERT_GT(good.size(), 1000u);

    // `before` is a shell prefix run in the same subshell as the program; `folderMode` is the
    // permission set given to the out folder for that case.
    const struct {
        const char* name;
        std::string before; // run in the same shell first
        mode_t folderMode;
    } cases[] = {
        {"file-size limit", "ulimit -f 1; ", 0755},
        {"read-only folder", "", 0555},
    };
    // `ulimit -f 1` caps the file size the program may write, so a full PDF cannot be written.
    // Mode 0555 lets the folder be read but not written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(m_dir / "out", static_cast<fs::perms>(c.folderMode));
        const std::string command =
            "(" + c.before + cli + "out/sheets.pdf --profile none.ini 2>stderr.txt); echo $? >status.txt";
        // The exit status is read back from status.txt rather than from `system`, because the
        // subshell and the echo wrap the program.
        std::system(("cd '" + m_dir.string() + "' && " + command).c_str());
        // Write permission is restored before the checks, so reading the files and `TearDown`'s
        // removal still work after a failed assertion.
        fs::permissions(m_dir / "out", static_cast<fs::perms>(0755));
        EXPECT_EQ(readFileBytes(m_dir / "status.txt"), "1\n");
        EXPECT_EQ(readFileBytes(m_dir / "stderr.txt"), "エラーが発生しました。\n");
        EXPECT_TRUE(readFileBytes(m_dir / "out" / "sheets.pdf") == good) << "the old PDF changed";
        // Exactly one entry left in the folder means no partial or temporary file remains beside
        // the old PDF.
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "out"), fs::directory_iterator()), 1);
    }
}

// A symlink planted where a temporary file might go is never written through.
TEST_F(CliOutput, PdfIgnoresAPlantedSymlink) {
    writeDocument(documentWith(sevenPatterns()));
    std::ofstream(m_dir / "victim", std::ios::binary) << "victim";
    // out.pdf.part is the name a temporary file beside out.pdf could take. It links to victim,
    // whose content must stay "victim" while out.pdf still becomes a PDF.
    fs::create_symlink(m_dir / "victim", m_dir / "out.pdf.part");
    const CliResult r = run({"marksheet", "week.tsg", "--pdf", "out.pdf"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFileBytes(m_dir / "victim"), "victim");
    EXPECT_EQ(readFileBytes(m_dir / "out.pdf").substr(0, 5), "%PDF-");
}

#endif
