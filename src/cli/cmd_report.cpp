/*
 * Writes one of two text reports of a document to a file. It checks for exactly two positional
 * words (the kind, then the document) and a non-empty --out, opens the document relative to the
 * start folder, refuses a report whose pane text is empty, and builds it from the document's
 * fields and patterns; the result report also takes the prize ranks. Each refusal is thrown before
 * anything is written.
 */
#include "cli/commands.h"
#include "cli/document_io.h"
#include "output/output_texts.h"
#include "output/text_report.h"

namespace tsumugi::cli {

// テキストファイルに出力: 購入パターンリスト or 結果, from the values the document holds.
int cmdReport(Context& c) {
    if (c.args.positional.size() != 2)
        throw UsageError("give purchase or result and one document file");
    const std::string& kind = c.args.positional[0];
    if (kind != "purchase" && kind != "result")
        throw UsageError("the report is purchase or result, not " + kind);
    const std::optional<std::string> out = c.args.value("out");
    if (!out || out->empty())
        throw UsageError("--out FILE is required");

    const CDocument doc = openDocument(c.startFolder / c.args.positional[1]);
    // The menu commands are enabled only while their pane text exists.
    TextReport report;
    if (kind == "purchase") {
        if (doc.m_patternText.empty())
            throw CommandFailed(output_text::NoPatternText);
        report = buildPatternListReport(reportFieldsOf(doc), doc.m_patterns);
    } else {
        if (doc.m_resultText.empty())
            throw CommandFailed(output_text::NoResultText);
        report = buildResultReport(reportFieldsOf(doc), doc.m_patterns, doc.m_prizeRanks);
    }
    // The output path is joined to the start folder like the document, and a failed write becomes
    // CommandFailed with the writer's own message.
    if (const Outcome<void> written = writeTextReport(c.startFolder / *out, report); !written)
        throw CommandFailed(written.message());
    return 0;
}

} // namespace tsumugi::cli
