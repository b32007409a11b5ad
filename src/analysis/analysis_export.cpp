/*
 * Turns the analysis list's rows into the two export formats and writes them out. analysisCsvLines
 * and analysisTextLines build UTF-8 lines from rows already formatted by analysisRow, reading the
 * numeric cells back with the atoi and atof rules. analysisExportBytes then converts each line to
 * CP932 and ends it with CR LF. writeAnalysisExport hands those bytes to writeFileAtomically and
 * turns any exception into a Refusal, so callers build the lines first and write them second.
 */
#include "analysis/analysis_export.h"

#include "analysis/analysis_texts.h"
#include "common/files.h"
#include "common/sjis.h"
#include "common/textnum.h"

#include <cstdio>

namespace tsumugi {

namespace {

std::string csvField(const std::string& text) {
    // Quoted only when it holds a comma; nothing inside is escaped.
    return text.find(',') == std::string::npos ? text : "\"" + text + "\"";
}

std::string format(const char* fmt, auto... values) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, values...);
    return buf;
}

} // namespace

std::vector<std::string> analysisCsvLines(const std::vector<AnalysisRow>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size() + 1);
    lines.emplace_back(analysis_text::CsvHeader);
    for (const AnalysisRow& row : rows) {
        std::string line;
        // Columns 0 to 12 only: column 13 repeats the number, so each line has 13 fields, matching
        // the 13 names of CsvHeader; the heading columns 1 and 9 come out as empty fields.
        for (int c = 0; c <= 12; ++c) {
            if (c)
                line += ',';
            line += csvField(row[c]);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> analysisTextLines(const std::vector<AnalysisRow>& rows, std::int32_t startDraw) {
    std::vector<std::string> lines;
    lines.push_back(format(analysis_text::TextTitleFormat, startDraw));
    lines.emplace_back();
    lines.emplace_back(analysis_text::TextMainHeading);
    lines.emplace_back(analysis_text::TextMainColumns);
    // Cells 2 to 6 are read back as numbers so the fixed-width format lines them up, e.g. a rate
    // cell "12.35" prints as "   12.35"; the companion and last-draw cells are joined as they
    // stand.
    for (const AnalysisRow& r : rows) {
        // The texts can be long, so they are joined rather than passed through a buffer.
        std::string line = r[0] + format(analysis_text::TextMainValuesFormat, atoiRule(r[2]), atofRule(r[3]),
                                         atofRule(r[4]), atoiRule(r[5]), atofRule(r[6]));
        line += r[7] + analysis_text::TextMainGap + r[8];
        lines.push_back(std::move(line));
    }
    lines.emplace_back();
    lines.emplace_back(analysis_text::TextBonusHeading);
    lines.emplace_back(analysis_text::TextBonusColumns);
    // The bonus part repeats the number column and uses cells 10 to 12.
    for (const AnalysisRow& r : rows)
        lines.push_back(r[0] + format(analysis_text::TextBonusValuesFormat, atoiRule(r[10]), atofRule(r[11]),
                                      atofRule(r[12])));
    return lines;
}

std::string analysisExportBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += utf8ToCp932(line) + "\r\n";
    return bytes;
}

Outcome<void> writeAnalysisExport(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    const std::string bytes = analysisExportBytes(lines);
    try {
        // The bytes are built before the write starts, so the lambda only copies them to the
        // stream.
        writeFileAtomically(path, [&](std::ostream& out) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        });
    } catch (const std::exception&) {
        // FileError, or no memory for the temporary file's stream.
        return Refusal{analysis_text::ExportFailed};
    }
    return {};
}

} // namespace tsumugi
