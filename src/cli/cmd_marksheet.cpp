/*
 * Serves マークシート印刷 in one of two ways: the mark rectangles and index texts of one page printed as
 * numbers, or a PDF of a page range. Both the page count and the layout come from the document's
 * patterns and print settings. The PDF path exists only when built with TSUMUGI_HAVE_PDF.
 * Otherwise the command validates its arguments and then fails.
 */
#include "cli/commands.h"
#include "cli/document_io.h"
#include "output/marksheet.h"
#include "output/output_texts.h"

#ifdef TSUMUGI_HAVE_PDF
#include "print/marksheet_painter.h"
#endif

namespace tsumugi::cli {

namespace {

// "A-B" within 1..pageCount; a single "A" is the one page.
std::pair<int, int> pageRange(const std::string& text, int pageCount) {
    const auto dash = text.find('-');
    const auto number = [&](const std::string& part) {
        // Nine digits at most keeps std::stoi within int. An empty part is refused, so "-3" and
        // "2-" are errors. For example, "2-5" with pageCount 4 is refused because last exceeds 4.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 9)
            throw UsageError("--pages takes A-B: " + text);
        return std::stoi(part);
    };
    const int first = number(text.substr(0, dash));
    // With no dash, a single page such as "3" yields {3, 3}.
    const int last = dash == std::string::npos ? first : number(text.substr(dash + 1));
    if (first < 1 || last < first || last > pageCount)
        throw UsageError("--pages must lie within 1-" + std::to_string(pageCount) + ": " + text);
    return {first, last};
}

void printLayout(Context& c, const CDocument& doc, int page) {
    const MarkSheetPage layout = layoutMarkSheetPage(doc.m_patterns, doc.m_printSettings, page);
    // Each mark prints as "left top right bottom" on its own line; the index texts follow after
    // all the marks.
    for (const MarkRect& m : layout.marks)
        c.out << m.left << " " << m.top << " " << m.right << " " << m.bottom << "\n";
    // The text follows its point after one space, leading spaces kept.
    for (const IndexText& t : layout.index)
        c.out << "text " << t.x << " " << t.y << " " << t.text << "\n";
}

} // namespace

// マークシート印刷 onto a PDF, or the layout of one page as numbers.
int cmdMarkSheet(Context& c) {
    const std::filesystem::path path = documentArgument(c);
    const auto pdf = c.args.value("pdf");
    const auto layoutPage = c.args.integer("layout");
    // Exactly one of --pdf and --layout must be given.
    if (pdf.has_value() == layoutPage.has_value())
        throw UsageError("give --pdf FILE or --layout P");
    if (layoutPage && c.args.has("pages"))
        throw UsageError("--pages goes with --pdf");
    if (pdf && pdf->empty())
        throw UsageError("--pdf needs a file name");

    const CDocument doc = openDocument(path);
    // The menu command is enabled only while there are patterns.
    if (doc.m_patterns.empty())
        throw CommandFailed(output_text::NoPatterns);
    // The page count is derived from the number of patterns only. Both --layout and --pages are
    // checked against it.
    const int pageCount = markSheetPageCount(doc.m_patterns.size());

    if (layoutPage) {
        if (*layoutPage < 1 || *layoutPage > pageCount)
            throw UsageError("--layout takes a page from 1 to " + std::to_string(pageCount));
        printLayout(c, doc, static_cast<int>(*layoutPage));
        return 0;
    }
    // Without --pages, every page from 1 to pageCount is written.
    int first = 1, last = pageCount;
    if (auto pages = c.args.value("pages"))
        std::tie(first, last) = pageRange(*pages, pageCount);
#ifdef TSUMUGI_HAVE_PDF
    // The PDF name is resolved against the start folder.
    if (const Outcome<void> written =
            print::writeMarkSheetPdf(c.startFolder / *pdf, doc.m_patterns, doc.m_printSettings, first, last);
        !written)
        throw CommandFailed(written.message());
    return 0;
#else
    (void)first;
    (void)last;
    throw CommandFailed(output_text::PdfNeedsQt);
#endif
}

} // namespace tsumugi::cli
