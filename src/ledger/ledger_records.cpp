#include "ledger/ledger_records.h"

#include "common/data_files.h"
#include "common/files.h"
#include "common/sjis.h"
#include "common/textnum.h"
#include "judge/result_fields.h"
#include "ledger/ledger_texts.h"

#include <algorithm>
#include <ctime>

namespace tsumugi {

namespace {

std::int64_t amountOf(const std::string& grouped) {
    std::string digits;
    for (char ch : grouped)
        if (ch != ',')
            digits += ch;
    return atoi64Rule(digits);
}

// A CSV field: quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char ch : text) {
        if (ch == '"')
            quoted += '"';
        quoted += ch;
    }
    return quoted + "\"";
}

const std::string& dateSource(const LedgerEntry& entry) {
    return entry.drawDate.size() >= 7 ? entry.drawDate : entry.recordedAt;
}

} // namespace

Outcome<std::vector<LedgerEntry>> entriesForDocument(const CTsumugiDoc& doc,
                                                     const std::filesystem::path& documentPath,
                                                     std::optional<std::int64_t> draw,
                                                     const std::string& recordedAt) {
    const std::int64_t judgedDraw = atoi64Rule(doc.m_drawNumberText);
    const std::int64_t first = draw.value_or(judgedDraw);
    if (first <= 0)
        return Refusal{ledger_text::NoDrawNumber};
    if (doc.m_patterns.empty())
        return Refusal{ledger_text::NoPatterns};

    const PrintSettings& ps = doc.m_printSettings;
    const std::int64_t units = ps.printUnitMark != 0 ? std::max(1, ps.unitCount) : 1;
    const std::int64_t continuation = ps.printContinuationMark != 0 ? std::max(1, ps.continuationCount) : 1;

    LedgerEntry base;
    base.documentPath = std::filesystem::absolute(documentPath).lexically_normal().string();
    base.documentName = documentPath.filename().string();
    base.tickets = static_cast<std::int64_t>(doc.m_patterns.size()) * units;
    base.continuation = continuation;
    base.cost = base.tickets * TicketPrice;
    base.recordedAt = recordedAt;

    std::vector<LedgerEntry> entries;
    if (!doc.m_prizeRanks.empty() && judgedDraw == first) {
        LedgerEntry e = base;
        e.drawNumber = first;
        e.judged = true;
        // Every pattern was bought units times: so were its wins.
        const std::array<std::string, 6> amounts =
            computeWinAmounts(doc.m_prizeAmountText, doc.m_winnerCount);
        for (std::size_t k = 0; k < 5; ++k) {
            e.winners[k] = std::int64_t{doc.m_winnerCount[k]} * units;
            e.amounts[k] = amountOf(amounts[k]) * units;
        }
        e.won = amountOf(amounts[5]) * units;
        entries.push_back(e);
        return entries;
    }
    for (std::int64_t k = 0; k < continuation; ++k) {
        LedgerEntry e = base;
        e.drawNumber = first + k;
        entries.push_back(e);
    }
    return entries;
}

std::string ledgerTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

LedgerSummary summarize(const std::vector<LedgerEntry>& entries) {
    LedgerSummary s;
    for (const LedgerEntry& e : entries) {
        ++s.entries;
        if (!e.judged)
            ++s.waiting;
        s.spent += e.cost;
        s.won += e.won;
        if (e.won > 0 && (!s.best || e.won > s.best->won))
            s.best = e;
    }
    s.balance = s.won - s.spent;
    if (s.spent > 0)
        s.returnPermille = (s.won * 2000 + s.spent) / (2 * s.spent);
    return s;
}

std::string percentText(std::int64_t permille) {
    return std::to_string(permille / 10) + "." + std::to_string(permille % 10);
}

std::string summaryLine(const LedgerSummary& s) {
    return "entries=" + std::to_string(s.entries) + " spent=" + std::to_string(s.spent) +
           " won=" + std::to_string(s.won) + " balance=" + std::to_string(s.balance) +
           " return=" + percentText(s.returnPermille) + "%";
}

std::string listLine(const LedgerEntry& e) {
    return std::to_string(e.id) + " " + std::to_string(e.drawNumber) +
           " tickets=" + std::to_string(e.tickets) + " cost=" + std::to_string(e.cost) +
           " won=" + (e.judged ? std::to_string(e.won) : std::string("?")) + " doc=" + e.documentName;
}

int entryYear(const LedgerEntry& entry) {
    return static_cast<int>(atoiRule(dateSource(entry)));
}

std::string entryMonth(const LedgerEntry& entry) {
    return dateSource(entry).substr(0, 7);
}

std::string ledgerCsv(const std::vector<LedgerEntry>& entries) {
    std::string csv = std::string(ledger_text::CsvHeader) + "\r\n";
    for (const LedgerEntry& e : entries) {
        std::string line = std::to_string(e.id) + "," + std::to_string(e.drawNumber) + "," +
                           csvField(e.drawDate) + "," + csvField(e.documentName) + "," +
                           csvField(e.documentPath) + "," + std::to_string(e.tickets) + "," +
                           std::to_string(e.continuation) + "," + std::to_string(e.cost) + "," +
                           (e.judged ? ledger_text::Judged : ledger_text::NotJudged);
        for (std::int64_t w : e.winners)
            line += "," + std::to_string(w);
        for (std::int64_t a : e.amounts)
            line += "," + std::to_string(a);
        line += "," + std::to_string(e.won) + "," + csvField(e.recordedAt);
        csv += line + "\r\n";
    }
    return csv;
}

Outcome<void> exportLedgerCsv(const std::vector<LedgerEntry>& entries, const std::filesystem::path& path) {
    try {
        writeFileAtomically(path, utf8ToCp932(ledgerCsv(entries)));
        return {};
    } catch (const FileError& e) {
        return Refusal{e.what()};
    }
}

std::filesystem::path defaultLedgerPath() {
    const std::filesystem::path folder = userDataFolder();
    return folder.empty() ? folder : folder / ledger_text::FileName;
}

} // namespace tsumugi
