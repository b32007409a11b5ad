/*
 * Computes per-number statistics over the draws from index s to the end. For each number 1..43 it
 * walks that range, matching the two-digit text against main and bonus texts. It gathers counts,
 * consecutive runs, draw-number lists for the mean gaps, a gap histogram and companion tallies,
 * then ranks gaps and companions by ordered list insertion. A last pass walks back over every
 * stored draw for each number's latest draw. Companion tallies fill slots 0..42 of a number's row
 * before its top three are written into slots 43..45.
 */
#include "reference/reference_analysis.h"

#include "common/textnum.h"

#include <cstdio>
#include <list>
#include <string>
#include <vector>

namespace tsumugi::reference {

namespace {

std::array<std::string, 6> mainTexts(const CDrawDatabase& db, std::size_t i) {
    return db.row(i).mainNumbers;
}

bool hasMain(const CDrawDatabase& db, std::size_t i, const std::string& t) {
    for (const std::string& m : mainTexts(db, i))
        if (m == t)
            return true;
    return false;
}

// Averages the differences between successive draw numbers, with each difference taken in 64 bits.
// Example {10,14,20}: (4+6)/2 = 5. A list with fewer than two entries gives 0.
double meanGap(const std::vector<std::int32_t>& appearances) {
    double sum = 0;
    for (std::size_t j = 1; j < appearances.size(); ++j)
        sum += static_cast<double>(static_cast<std::int64_t>(appearances[j]) - appearances[j - 1]);
    return appearances.size() >= 2 ? sum / static_cast<double>(appearances.size() - 1) : 0.0;
}

} // namespace

NumberStats computeNumberStats(const CDrawDatabase& db, std::size_t s) {
    NumberStats st;
    st.resetToZero();
    const std::size_t D = db.size();
    for (int n = 1; n <= 43; ++n) {
        const int k = n - 1;
        char buf[8];
        // Matching is by text, so 7 is looked for as "07", and a stored "7" does not match it.
        std::snprintf(buf, sizeof buf, "%02d", n);
        const std::string T = buf;
        std::int32_t count = 0, bonusCount = 0, consecutive = 0;
        // Only an appearance whose immediately preceding draw in the range also held the number
        // adds to consecutive. Example: appearances in three draws in a row give 2.
        bool previousHad = false;
        std::vector<std::int32_t> mains, bonuses;
        for (std::size_t i = s; i < D; ++i) {
            const DrawRecord r = db.row(i);
            const bool in = hasMain(db, i, T);
            if (in) {
                ++count;
                // Appearances are recorded by draw number, not by index, so the gaps and cycles
                // below are measured in draw numbers.
                mains.push_back(atoiRule(r.drawNumber));
                if (previousHad)
                    ++consecutive;
                else
                    previousHad = true;
            } else {
                previousHad = false;
            }
            if (r.bonusNumber == T) {
                ++bonusCount;
                bonuses.push_back(atoiRule(r.drawNumber));
            }
            if (in) {
                for (const std::string& text : r.mainNumbers) {
                    if (text == T)
                        continue;
                    const std::int32_t m = atoiRule(text);
                    // A number is never its own companion (a stray one-digit text of it).
                    if (m >= 1 && m <= 43 && m != n)
                        ++st.m_companionRows[k].values[m - 1];
                }
            }
        }
        st.m_count[k] = count;
        st.m_bonusCount[k] = bonusCount;
        st.m_consecutiveCount[k] = consecutive;
        // The percentages divide by D, the count of all stored draws including those before s. An
        // empty database gives 0.
        st.m_rate[k] = D ? static_cast<double>(count) / static_cast<double>(D) * 100.0 : 0.0;
        st.m_bonusRate[k] = D ? static_cast<double>(bonusCount) / static_cast<double>(D) * 100.0 : 0.0;

        std::vector<std::int32_t> histogram(100, 0);
        for (std::size_t j = 1; j < mains.size(); ++j) {
            const std::int64_t gap = static_cast<std::int64_t>(mains[j]) - mains[j - 1];
            // Gaps below 0 or of 100 and more are left out of the histogram, though meanGap still
            // averages them.
            if (gap >= 0 && gap < 100)
                ++histogram[static_cast<std::size_t>(gap)];
        }
        st.m_cycle[k] = meanGap(mains);

        // Each gap is inserted before the first entry with a smaller count. The order is therefore
        // descending by count, with equal counts in ascending gap order. With an all-zero
        // histogram the top five are 0,1,2,3,4.
        std::list<int> gapOrder{0};
        for (int g = 1; g < 100; ++g) {
            auto at = gapOrder.begin();
            while (at != gapOrder.end() && !(histogram[*at] < histogram[g]))
                ++at;
            gapOrder.insert(at, g);
        }
        auto g = gapOrder.begin();
        for (int place = 0; place < 5; ++place, ++g)
            st.m_gapRanks[k].values[place] = *g;

        st.m_bonusCycle[k] = meanGap(bonuses);
        st.m_consecutiveRate[k] = count ? static_cast<double>(consecutive) / count * 100.0 : 0.0;

        // A number that never appeared keeps slots 43..45 as resetToZero left them.
        if (count) {
            // Insertion skips entries whose count is not greater, so the list ascends by count
            // with ties in index order. Reading it from the back gives the highest counts first,
            // and among equal counts the larger number first. The +1 turns the index into the
            // number.
            std::list<int> order;
            const auto& c = st.m_companionRows[k].values;
            for (int m = 0; m < 43; ++m) {
                auto at = order.begin();
                while (at != order.end() && !(c[*at] > c[m]))
                    ++at;
                order.insert(at, m);
            }
            auto best = order.rbegin();
            for (int place = 0; place < 3; ++place, ++best)
                st.m_companionRows[k].values[43 + place] = *best + 1;
        }
    }
    for (int n = 1; n <= 43; ++n) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02d", n);
        // Walks from D-1 down to 0 over the whole database, not just from s, so the first hit is
        // the latest draw. A number never drawn keeps its reset value.
        for (std::size_t i = D; i-- > 0;) {
            if (hasMain(db, i, buf)) {
                st.m_lastDraw[n - 1] = atoiRule(db.m_drawNumbers[i]);
                break;
            }
        }
    }
    return st;
}

} // namespace tsumugi::reference
