#include "patterns/document.h"

namespace tsumugi {

void CTsumugiDoc::initNew(const PrintSettings& printDefaults) {
    CTsumugiDoc fresh;
    fresh.m_printSettings = printDefaults;
    *this = std::move(fresh);
}

void CTsumugiDoc::clearContents() {
    m_patterns.clear();
    m_patterns.shrink_to_fit();
    m_prizeRanks.clear();
    m_prizeRanks.shrink_to_fit();
}

} // namespace tsumugi
