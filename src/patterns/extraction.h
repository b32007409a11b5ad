#pragma once

#include "common/outcome.h"
#include "common/random.h"
#include "patterns/document.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace tsumugi {

// The extraction job's input, filled before the job starts.
struct ExtractionRequest {
    int target = 0;         // patterns to keep
    bool useAxis = false;   // favour patterns holding the axis numbers
    NumberList axisNumbers; // in box order; a number given twice counts twice
};

// What the job took or dropped, for callers that want to see the walk: the positions
// (in m_patterns as it was when the job started) of the patterns removed, in removal
// order, or of the patterns taken, in the order taken.
struct ExtractionTrace {
    bool removal = false;
    std::vector<std::size_t> positions;
};

// For each pattern, how many (axis number, entry) pairs are equal.
NumberList axisHits(const PatternList& patterns, const NumberList& axisNumbers);

// The checks of "抽出" (and the first checks of "軸数字抽出") before anything changes,
// refused with the message to show. Once through, 1 <= count < patterns.
Outcome<void> checkExtractionStart(const CDocument& doc, int extractCount);

// The checks of the axis numbers typed in the axis dialog's six boxes, in their order.
// Accepted, the non-zero values in box order.
Outcome<NumberList> checkAxisNumbers(const CDocument& doc, const std::array<std::string, 6>& boxTexts);

// The extraction job on a copy of the list: returns request.target of its patterns.
// Keeping more than half removes patterns at random and keeps the order; otherwise
// patterns are taken at random in the order drawn. With axis numbers the walk over hit
// counts removes the fewest hits first, or takes the most hits first. A target outside
// 0..count is taken as its nearest bound. progress becomes 50 when the random draws begin.
PatternList extractPatterns(PatternList patterns, const ExtractionRequest& request, RandomSource& random,
                            std::atomic<int>& progress, ExtractionTrace* trace = nullptr);
// The same job applied to doc.m_patterns.
void runExtraction(CDocument& doc, const ExtractionRequest& request, RandomSource& random,
                   std::atomic<int>& progress, ExtractionTrace* trace = nullptr);

// State texts of the form.
std::string extractionRunningText(int target);     // "%d口抽出中"
std::string extractionFinishedText(int remaining); // "%d口抽出完了"
std::string deletionText(int number);              // "%d番を削除しました"

// "削除": removes pattern `number` (1-based). Refused with the message to show, nothing
// having changed.
Outcome<void> deletePatternByNumber(CDocument& doc, int number);

} // namespace tsumugi
