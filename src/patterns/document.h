#pragma once

#include "common/records.h"
#include "patterns/pattern.h"

#include <array>
#include <cstdint>
#include <string>

namespace tsumugi {

enum GenerationMode : std::int32_t { Xto6 = 0, X6 = 1 };

// The user's work: the patterns, the judgement entered for them, the main form's state
// and the print settings. All of it is saved.
class CDocument {
public:
    PatternList m_patterns;
    NumberList m_prizeRanks;
    PrintSettings m_printSettings;
    std::string m_patternText;
    std::string m_resultText;
    std::int32_t m_countBefore = 0;
    std::int32_t m_countAfter = 0;
    std::array<std::string, 6> m_winningNumberText;
    std::string m_bonusNumberText;
    std::string m_drawNumberText;
    std::array<std::string, 5> m_prizeAmountText;
    std::array<std::int32_t, 5> m_winnerCount{};
    std::array<std::string, 6> m_winAmountText{"0", "0", "0", "0", "0", "0"};
    std::array<std::int32_t, HighestNumber> m_numberChecked{};
    std::int32_t m_selectCount = 0;
    std::int32_t m_reductionLevel = 0;
    std::int32_t m_generationMode = Xto6;
    std::int32_t m_groupSelectCount = 0;
    std::int32_t m_setCount = 1;

    bool m_modified = false;

    // A new document: lists emptied, print settings from the profile defaults given,
    // every other saved member at its initial value.
    void initNew(const PrintSettings& printDefaults);
    // Before a document is loaded or made new.
    void clearContents();
    void setModified(bool modified = true) { m_modified = modified; }
    bool isModified() const { return m_modified; }
};

} // namespace tsumugi
