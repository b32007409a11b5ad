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
    lines.emplace_back("数字,本数字,出現回数,出現率（%）,周期,連続回数,連続率（%）,相性が良い数字,"
                       "最後に出現した開催回,B数字,出現回数,出現率（%）,周期");
    for (const AnalysisRow& row : rows) {
        std::string line;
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
    lines.push_back(format("第%d回から現在までのデータの分析結果", startDraw));
    lines.emplace_back();
    lines.emplace_back("＜本数字＞");
    lines.emplace_back(
        "数字　出現回数　出現率（%）　周期　連続回数　連続率（%）　相性が良い数字　最後に出現した開催回");
    for (const AnalysisRow& r : rows) {
        // The texts can be long, so they are joined rather than passed through a buffer.
        std::string line = r[0] + format("　%9d　%8.2f　%8.2f　%7d　　%9.2f　 　", atoiRule(r[2]),
                                         atofRule(r[3]), atofRule(r[4]), atoiRule(r[5]), atofRule(r[6]));
        line += r[7] + "　　　　　　　　" + r[8];
        lines.push_back(std::move(line));
    }
    lines.emplace_back();
    lines.emplace_back("＜ボーナス数字＞");
    lines.emplace_back("数字　出現回数　出現率（%）　周期");
    for (const AnalysisRow& r : rows)
        lines.push_back(r[0] +
                        format("　%9d　%8.2f　%8.2f", atoiRule(r[10]), atofRule(r[11]), atofRule(r[12])));
    return lines;
}

std::string analysisExportBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += utf8ToCp932(line) + "\r\n";
    return bytes;
}

std::optional<std::string> writeAnalysisExport(const std::filesystem::path& path,
                                               const std::vector<std::string>& lines) {
    const std::string bytes = analysisExportBytes(lines);
    try {
        writeFileAtomically(path, [&](std::ostream& out) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        });
    } catch (const std::exception&) {
        // FileError, or no memory for the temporary file's stream.
        return std::string(analysis_text::ExportFailed);
    }
    return std::nullopt;
}

} // namespace tsumugi
