// The popularity model file: its text, and the reader that checks every value against what
// it means before the program uses it.
#include "popularity/popularity_model.h"
#include "popularity/popularity_texts.h"
#include "popularity/ticket_features.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tsumugi {

namespace {

constexpr const char* Signature = "tsumugi-popularity";
// 2: prizes per winning ticket and the tickets' own R^2 on the rank lines. 1 is still read.
constexpr int FormatVersion = 2;
constexpr double LastDraw = 999999.0;
// No ticket is chosen more often than by every player, nor as much less often: a
// popularity lies within 1/C(43,6) .. C(43,6) of the average.
const double MostLogPopularity = std::log(6096454.0);
// The highest 1等 amount there has been (with a carry-over).
constexpr double MostPrize = 600000000.0;
constexpr double MostSigma = 2.0;
constexpr double MostSetting = 1e6;

std::string number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

bool toDouble(const std::string& word, double& value) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size() && std::isfinite(value);
}

bool toInt(const std::string& word, int& value) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

Refusal damaged(const std::string& reason) {
    return Refusal{std::string(popularity_text::ModelDamagedPrefix) + reason +
                   popularity_text::ModelDamagedSuffix};
}

Refusal damagedLine(int line) {
    return damaged(std::to_string(line) + popularity_text::DamagedLine);
}

// One line's values after its key, all numbers.
bool values(const std::vector<std::string>& w, std::size_t from, std::vector<double>& out) {
    out.clear();
    for (std::size_t i = from; i < w.size(); ++i) {
        double v = 0.0;
        if (!toDouble(w[i], v))
            return false;
        out.push_back(v);
    }
    return true;
}

bool calendarDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9')
            return false;
    const int year = std::stoi(text.substr(0, 4));
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // ロト6 began in 2000: no model is older.
    return year >= 2000 && month >= 1 && month <= 12 && day >= 1 &&
           day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool drawRange(const std::vector<std::string>& w, int& first, int& last) {
    return w.size() == 3 && toInt(w[1], first) && toInt(w[2], last) && first >= 1 && last >= first &&
           last <= LastDraw;
}

bool r2(double value) {
    return value <= 1.0;
}

// The prizes a rank pays per winning ticket: positive, within the highest amount paid, in
// the order of the ranks, and less back on average than a ticket costs.
bool plausiblePrizes(const std::vector<double>& prizes) {
    if (prizes.size() != 5)
        return false;
    double back = 0.0;
    for (std::size_t r = 0; r < 5; ++r) {
        if (!(prizes[r] > 0.0 && prizes[r] <= MostPrize) || (r > 0 && prizes[r] > prizes[r - 1]))
            return false;
        back += rankChance(static_cast<int>(r) + 1) * prizes[r];
    }
    return back < 200.0;
}

} // namespace

std::filesystem::path popularityModelFile(const DataFolders& folders) {
    std::error_code error;
    const std::filesystem::path start = folders.start / PopularityModelFileName;
    if (std::filesystem::exists(start, error))
        return start;
    if (!folders.user.empty()) {
        const std::filesystem::path refitted = folders.user / PopularityModelFileName;
        if (std::filesystem::exists(refitted, error))
            return refitted;
    }
    if (folders.shipped.empty())
        return start;
    const std::filesystem::path shipped = folders.shipped / PopularityModelFileName;
    return std::filesystem::exists(shipped, error) ? shipped : start;
}

std::string formatPopularityModel(const PopularityModel& model) {
    // A model read from the first format has no R^2 of the tickets' part to write, and its
    // prizes mean what they meant there: it is written as it came.
    const bool first = std::any_of(model.fits.begin(), model.fits.end(),
                                   [](const RankFit& fit) { return !fit.ticketR2.has_value(); });
    std::string out;
    out += std::string(Signature) + " " + std::to_string(first ? 1 : FormatVersion) + "\n";
    out += "made " + model.made + "\n";
    out += "train " + std::to_string(model.trainFirst) + " " + std::to_string(model.trainLast) + "\n";
    out += "test " + std::to_string(model.testFirst) + " " + std::to_string(model.testLast) + "\n";
    out += "halflife " + number(model.halfLife) + "\n";
    out += "lambda " + number(model.lambda) + "\n";
    out += first ? "# prizes: yen per winning ticket, ranks 1 to 5, means over the draws\n"
                 : "# prizes: yen per winning ticket, ranks 1 to 5\n";
    out += "prizes";
    for (double p : model.averagePrize)
        out += " " + number(p);
    out += "\n";
    out +=
        first
            ? "# rank R: ln normaliser, spread, validation R^2 of the whole fit, of the plain model\n"
            : "# rank R: ln normaliser, spread, validation R^2 of the tickets' own part, of the plain model, "
              "of the whole fit with the sales term\n";
    for (int rank = 3; rank < 3 + FittedRanks; ++rank) {
        const RankFit& fit = model.fit(rank);
        out += "rank " + std::to_string(rank) + " " + number(fit.logNormaliser) + " " + number(fit.sigma) +
               " " +
               (first ? number(fit.wholeR2) + " " + number(fit.baselineR2)
                      : number(*fit.ticketR2) + " " + number(fit.baselineR2) + " " + number(fit.wholeR2)) +
               "\n";
        out += "weights " + std::to_string(rank);
        for (double w : fit.weights)
            out += " " + number(w);
        out += "\n";
    }
    return out;
}

namespace {

// What the reader has met so far.
struct ModelReader {
    PopularityModel model;
    int version = 0;
    // One bit per line kind seen: made, train, test, halflife, lambda, prizes, then a rank
    // line and a weights line per fitted rank.
    unsigned seen = 0;
    // Where the values checked against each other stand, to name the line.
    int testLine = 0;
    std::array<int, FittedRanks> rankLine{};
    std::array<int, FittedRanks> weightsLine{};

    bool mark(unsigned bit) {
        const bool twice = (seen & bit) != 0;
        seen |= bit;
        return !twice;
    }
};

// A "rank R ..." or "weights R ..." line; false when it is damaged.
bool readRankLine(ModelReader& reader, const std::vector<std::string>& w, int lineNumber) {
    const bool weights = w[0] == "weights";
    int rank = 0;
    std::vector<double> v;
    if (!(w.size() >= 2 && toInt(w[1], rank) && rank >= 3 && rank < 3 + FittedRanks && values(w, 2, v)))
        return false;
    const auto index = static_cast<std::size_t>(rank - 3);
    RankFit& fit = reader.model.fits[index];
    const unsigned bit = 64u << (2 * (rank - 3) + (weights ? 1 : 0));
    if (weights) {
        if (!(v.size() == static_cast<std::size_t>(TicketFeatureCount) &&
              std::all_of(v.begin(), v.end(), [](double x) { return std::fabs(x) <= MostWeight; }) &&
              reader.mark(bit)))
            return false;
        fit.weights = v;
        reader.weightsLine[index] = lineNumber;
        return true;
    }
    // The first format: LOGNORM SIGMA WHOLE PLAIN, without the tickets' part.
    if (!(v.size() == (reader.version == 1 ? 4u : 5u) && v[1] >= 0.0 && v[1] <= MostSigma &&
          std::all_of(v.begin() + 2, v.end(), r2) && reader.mark(bit)))
        return false;
    fit.logNormaliser = v[0];
    fit.sigma = v[1];
    if (reader.version == 1) {
        fit.wholeR2 = v[2];
        fit.baselineR2 = v[3];
    } else {
        fit.ticketR2 = v[2];
        fit.baselineR2 = v[3];
        fit.wholeR2 = v[4];
    }
    reader.rankLine[index] = lineNumber;
    return true;
}

// Any line but the signature and the rank lines; false when it is damaged.
bool readSettingLine(ModelReader& reader, const std::vector<std::string>& w, int lineNumber) {
    PopularityModel& model = reader.model;
    const std::string& key = w[0];
    std::vector<double> v;
    if (key == "made") {
        if (!(w.size() == 2 && calendarDate(w[1]) && reader.mark(1u)))
            return false;
        model.made = w[1];
    } else if (key == "train" || key == "test") {
        int first = 0;
        int last = 0;
        if (!(drawRange(w, first, last) && reader.mark(key == "train" ? 2u : 4u)))
            return false;
        (key == "train" ? model.trainFirst : model.testFirst) = first;
        (key == "train" ? model.trainLast : model.testLast) = last;
        if (key == "test")
            reader.testLine = lineNumber;
    } else if (key == "halflife" || key == "lambda") {
        if (!(values(w, 1, v) && v.size() == 1 && v[0] >= 0.0 && v[0] <= MostSetting &&
              reader.mark(key == "halflife" ? 8u : 16u)))
            return false;
        (key == "halflife" ? model.halfLife : model.lambda) = v[0];
    } else if (key == "prizes") {
        if (!(values(w, 1, v) && plausiblePrizes(v) && reader.mark(32u)))
            return false;
        std::copy(v.begin(), v.end(), model.averagePrize.begin());
    } else {
        return false;
    }
    return true;
}

// The checks of values against each other once every line is read; the line of the first
// that fails, or 0 when all hold.
int checkFits(ModelReader& reader) {
    PopularityModel& model = reader.model;
    // Validated on draws after the first it was fitted on, and on none it was not.
    if (model.testFirst <= model.trainFirst || model.testLast > model.trainLast)
        return reader.testLine;
    for (std::size_t i = 0; i < FittedRanks; ++i) {
        RankFit& fit = model.fits[i];
        const ScoreSummary scores = summarizeScores(fit.weights);
        // The normaliser follows from the weights; one that does not would scale every
        // ticket's popularity and reverse nothing, or everything.
        if (std::fabs(fit.logNormaliser - scores.logMeanExp) >
            1e-9 * std::max(1.0, std::fabs(scores.logMeanExp)))
            return reader.rankLine[i];
        if (scores.highest - fit.logNormaliser > MostLogPopularity ||
            fit.logNormaliser - scores.lowest > MostLogPopularity)
            return reader.weightsLine[i];
        fit.meanInversePopularity = std::exp(scores.logMeanExpNegative + fit.logNormaliser);
    }
    return 0;
}

} // namespace

Outcome<PopularityModel> parsePopularityModel(const std::string& text) {
    // A BOM that an editor put in front is no part of the text.
    const std::string_view bom = "\xEF\xBB\xBF";
    std::istringstream in(text.compare(0, bom.size(), bom) == 0 ? text.substr(bom.size()) : text);
    ModelReader reader;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#')
            continue;
        if (reader.version == 0) {
            if (w.size() != 2 || w[0] != Signature || !toInt(w[1], reader.version) || reader.version < 1 ||
                reader.version > FormatVersion)
                return damaged(popularity_text::DamagedFormat);
            continue;
        }
        const bool ok = w[0] == "rank" || w[0] == "weights" ? readRankLine(reader, w, lineNumber)
                                                            : readSettingLine(reader, w, lineNumber);
        if (!ok)
            return damagedLine(lineNumber);
    }
    if (reader.version == 0)
        return damaged(popularity_text::DamagedFormat);
    const unsigned all = (64u << (2 * FittedRanks)) - 1u;
    if (reader.seen != all)
        return damaged(popularity_text::DamagedMissing);
    if (const int damagedAt = checkFits(reader); damagedAt != 0)
        return damagedLine(damagedAt);
    return std::move(reader.model);
}

Outcome<PopularityModel> readPopularityModel(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Refusal{popularity_text::ModelMissing};
    // The real file is a few kilobytes; anything far larger is not ours.
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > (1u << 20))
            return damaged(popularity_text::DamagedFormat);
    }
    return parsePopularityModel(text);
}

} // namespace tsumugi
