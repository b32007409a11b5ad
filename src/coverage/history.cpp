/*
 * Judges a ticket list against the stored draws in a range and prices each draw with that draw's
 * prize row. drawsInRange reads and filters the database rows, and splitTickets sorts the tickets
 * once into six-bit masks and other patterns. judgeDraws then runs judgeDraw and price for each
 * draw, on one or two threads, into a vector sized beforehand, and sumTotals adds up the results.
 * judgeHistory runs these steps in that order, resets progress to 0 before the work and sets it to
 * 100 only on success, and turns a stop or an overflow into a refusal.
 */
#include "coverage/history.h"

#include "common/checked_sum.h"
#include "common/textnum.h"
#include "coverage/coverage.h"
#include "coverage/coverage_texts.h"
#include "drawdb/database.h"
#include "judge/judge_input.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <thread>

namespace tsumugi {

namespace {

// The draw number as atoiRule reads it, together with the winning numbers built from the row's
// texts.
struct StoredDraw {
    std::int32_t number;
    WinningNumbers winning;
};

// The tickets split once: regular ones as masks for the popcount kernel, the rest judged
// by the pair rule.
struct SplitTickets {
    // Each mask has exactly six bits set, one at the position of each number, as splitTickets
    // guarantees.
    std::vector<std::uint64_t> masks;
    PatternList others;
};

// The fast mask path is taken only when every main number lies in 1..63 and none repeats. For
// example, main numbers {1,…,6} give drawMask 0b1111110. Otherwise each mask is turned back into
// numbers and judged by rankOfPattern. Patterns in others always go through rankOfPattern.
WinnerCounts judgeDraw(const SplitTickets& tickets, const WinningNumbers& w) {
    std::uint64_t drawMask = 0;
    bool regular = true;
    for (std::int32_t n : w.main) {
        // A number above 63 cannot be shifted into a 64-bit mask, and a repeated number would make
        // the popcount of the meet wrong, so either one sends the draw to the slow path.
        if (n < 1 || n > 63 || (drawMask >> n & 1)) {
            regular = false;
            break;
        }
        drawMask |= std::uint64_t{1} << n;
    }
    WinnerCounts counts{};
    // A rank of 0 means no prize. Rank r counts into index r-1.
    auto countRank = [&counts](std::int32_t rank) {
        if (rank > 0)
            ++counts[static_cast<std::size_t>(rank) - 1];
    };
    if (regular) {
        // A bonus outside 1..63 gives a zero bit, so no mask can match it.
        const std::uint64_t bonusBit = w.bonus >= 1 && w.bonus <= 63 ? std::uint64_t{1} << w.bonus : 0;
        counts = countWinners(tickets.masks.data(), tickets.masks.size(), drawMask, bonusBit);
    } else {
        for (std::uint64_t mask : tickets.masks) {
            std::array<std::int32_t, 6> numbers{};
            std::size_t i = 0;
            // countr_zero yields the numbers in ascending order. The six set bits fill numbers
            // exactly.
            for (std::uint64_t bits = mask; bits; bits &= bits - 1)
                numbers[i++] = std::countr_zero(bits);
            countRank(rankOfPattern(Pattern(numbers), w));
        }
    }
    for (const Pattern& p : tickets.others)
        countRank(rankOfPattern(p, w));
    return counts;
}

// False when the draw's winnings do not fit in 64 bits.
bool price(HistoryDraw& draw, const DrawPrizes* prizes, std::int64_t listSize) {
    // With no prize row, prizesKnown stays false and won and expected stay 0. This is not an
    // overflow.
    if (!prizes)
        return true;
    draw.prizesKnown = true;
    CheckedTotal won;
    double perDraw = 0; // what all possible tickets of the draw win together
    for (std::size_t r = 0; r < 5; ++r) {
        // A rank with no listed prize counts as 0 yen. When the list still won it, the draw is
        // flagged.
        const std::int64_t amount = (*prizes)[r].value_or(0);
        if (!(*prizes)[r] && draw.winners[r] > 0)
            draw.wonUnpaidRank = true;
        won.addProduct(draw.winners[r], amount);
        // perDraw is what one ticket wins summed over all PossibleDraws. With only 5等 at 1000 yen,
        // that is 155400×1000, or about 25.5 yen per ticket after the division below.
        perDraw += static_cast<double>(RandomTicketWins[r]) * static_cast<double>(amount);
    }
    // On overflow, won is left at 0 and false is returned.
    draw.won = won.value().value_or(0);
    draw.expected = static_cast<double>(listSize) * perDraw / static_cast<double>(PossibleDraws);
    return won.ok();
}

// Rows keep the database order. An open end skips its comparison.
std::vector<StoredDraw> drawsInRange(const CDrawDatabase& db, const HistoryRange& range) {
    std::vector<StoredDraw> draws;
    for (std::size_t i = 0; i < db.size(); ++i) {
        const DrawRecord row = db.row(i);
        const std::int32_t number = atoiRule(row.drawNumber);
        if ((range.from && number < *range.from) || (range.to && number > *range.to))
            continue;
        draws.push_back({number, winningFromTexts(row.mainNumbers, row.bonusNumber)});
    }
    return draws;
}

SplitTickets splitTickets(const PatternList& patterns) {
    SplitTickets tickets;
    for (const Pattern& p : patterns) {
        if (p.isRegular() && std::popcount(p.mask()) == 6)
            tickets.masks.push_back(p.mask());
        else
            tickets.others.push_back(p);
    }
    return tickets;
}

// The three ways a judging run can end: finished, stopped by the caller, or a draw's winnings
// overflowing.
enum class RunEnd { Done, Stopped, Overflowed };

// Judges and prices every draw into out (one entry per draw, in order), on two cores when
// the work is large enough to pay for the second.
RunEnd judgeDraws(const std::vector<StoredDraw>& draws, const SplitTickets& tickets, const PrizeTable& prizes,
                  std::int64_t listSize, std::vector<HistoryDraw>& out, std::atomic<int>& progress,
                  const std::atomic<bool>& keepRunning) {
    // out is sized first so that each thread writes only the indices of the chunks it claimed,
    // with no lock.
    out.resize(draws.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stopped{false};
    std::atomic<bool> overflowed{false};
    auto work = [&] {
        constexpr std::size_t Chunk = 32;
        // fetch_add hands out disjoint chunks of 32 indices. A thread returns once the start it
        // claimed passes the end. keepRunning is checked only between chunks.
        for (std::size_t start = next.fetch_add(Chunk); start < draws.size(); start = next.fetch_add(Chunk)) {
            if (!keepRunning.load(std::memory_order_relaxed)) {
                stopped = true;
                return;
            }
            const std::size_t end = std::min(draws.size(), start + Chunk);
            for (std::size_t i = start; i < end; ++i) {
                HistoryDraw& draw = out[i];
                draw.draw = draws[i].number;
                draw.winners = judgeDraw(tickets, draws[i].winning);
                // The first rank with winners is the best one, so 1等 wins over lower ranks. The
                // loop ends once best is set.
                for (std::size_t r = 0; r < 5 && draw.best == 0; ++r)
                    if (draw.winners[r] > 0)
                        draw.best = static_cast<std::int32_t>(r) + 1;
                // An overflow is recorded but does not stop the run.
                if (!price(draw, prizes.find(draw.draw), listSize))
                    overflowed = true;
            }
            // done is shared by both threads. For example, 64 of 200 draws done stores 32.
            const std::size_t sum = done += end - start;
            progress.store(static_cast<int>(sum * 100 / draws.size()), std::memory_order_relaxed);
        }
    };
    // A second core pays once the work is more than a few milliseconds.
    const bool twoCores = std::thread::hardware_concurrency() >= 2 &&
                          draws.size() * static_cast<std::size_t>(listSize) > 2'000'000;
    // The helper runs the same lambda while this thread works too. The join comes before the flags
    // are read.
    std::thread helper;
    if (twoCores)
        helper = std::thread(work);
    work();
    if (helper.joinable())
        helper.join();
    // A stop is reported ahead of an overflow.
    if (stopped)
        return RunEnd::Stopped;
    return overflowed ? RunEnd::Overflowed : RunEnd::Done;
}

// The totals over the judged draws; false when one of them does not fit in 64 bits.
bool sumTotals(HistoryReport& report, const PrizeTable& prizes, std::int64_t listSize) {
    HistoryTotals& t = report.totals;
    CheckedTotal won;
    // The expectation summed exactly, over the draws whose prizes are known: a few thousand
    // draws of 12-digit amounts times a list of millions stay far inside 128 bits.
    __int128 expectedSum = 0;
    for (const HistoryDraw& d : report.draws) {
        ++t.draws;
        won.add(d.won);
        if (d.wonUnpaidRank)
            ++t.drawsUnpaid;
        // Draws without prizes still count toward draws and won, but not toward the expectation.
        if (!d.prizesKnown) {
            ++t.drawsWithoutPrizes;
            continue;
        }
        // prizesKnown was set only where find returned a row, so this pointer is not null.
        const DrawPrizes& p = *prizes.find(d.draw);
        for (std::size_t r = 0; r < 5; ++r)
            expectedSum += static_cast<__int128>(RandomTicketWins[r]) * p[r].value_or(0);
    }
    const __int128 numerator = expectedSum * listSize;
    // Rounds half up: (2N + D) / (2D). For example, N = 25 and D = 10 give 60 / 20 = 3.
    const __int128 expected = (2 * numerator + PossibleDraws) / (2 * PossibleDraws);
    // The ticket count, the cost and the balance are each checked, and any overflow makes the
    // whole sum fail.
    const std::optional<std::int64_t> ticketCount = checkedMul(listSize, t.draws);
    const std::optional<std::int64_t> cost =
        ticketCount ? checkedMul(TicketPrice, *ticketCount) : std::nullopt;
    const std::optional<std::int64_t> balance =
        cost && won.ok() ? checkedSub(*won.value(), *cost) : std::nullopt;
    if (!balance || expected > std::numeric_limits<std::int64_t>::max())
        return false;
    t.tickets = *ticketCount;
    t.cost = *cost;
    t.won = *won.value();
    t.balance = *balance;
    t.expected = static_cast<std::int64_t>(expected);
    t.returnRate = t.cost > 0 ? 100.0 * static_cast<double>(t.won) / static_cast<double>(t.cost) : 0;
    return true;
}

} // namespace

Outcome<HistoryReport> judgeHistory(const PatternList& patterns, const CDrawDatabase& db,
                                    const PrizeTable& prizes, const HistoryRange& range,
                                    std::atomic<int>& progress, const std::atomic<bool>& keepRunning) {
    if (patterns.empty())
        return Refusal{coverage_text::NoPatterns};
    // The range check comes before the database is read. Either end may be open.
    if (range.from && range.to && *range.from > *range.to)
        return Refusal{coverage_text::BadRange};
    progress.store(0, std::memory_order_relaxed);

    const std::vector<StoredDraw> draws = drawsInRange(db, range);
    if (draws.empty())
        return Refusal{coverage_text::NoDraws};

    HistoryReport report;
    // The warning is passed through so that the figures can be shown as doubtful.
    report.databaseWarning = db.m_readWarning;
    const auto listSize = static_cast<std::int64_t>(patterns.size());
    switch (
        judgeDraws(draws, splitTickets(patterns), prizes, listSize, report.draws, progress, keepRunning)) {
    case RunEnd::Stopped:
        return Refusal{coverage_text::Stopped};
    case RunEnd::Overflowed:
        return Refusal{coverage_text::TotalTooLarge};
    case RunEnd::Done:
        break;
    }
    if (!sumTotals(report, prizes, listSize))
        return Refusal{coverage_text::TotalTooLarge};
    progress.store(100, std::memory_order_relaxed);
    return report;
}

} // namespace tsumugi
