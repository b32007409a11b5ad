/*
 * Resets a document to new by assigning a fresh default instance, and empties its lists before a
 * load.
 */
#include "patterns/document.h"

namespace tsumugi {

void CDocument::initNew(const PrintSettings& printDefaults) {
    CDocument fresh;
    fresh.m_printSettings = printDefaults;
    *this = std::move(fresh);
}

void CDocument::clearContents() {
    m_patterns.clear();
    m_patterns.shrink_to_fit();
    m_prizeRanks.clear();
    m_prizeRanks.shrink_to_fit();
}

} // namespace tsumugi
