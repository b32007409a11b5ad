#pragma once

#include "drawdb/database.h"
#include "patterns/pattern.h"

#include <QString>
#include <array>
#include <memory>

namespace tsumugi::ui {

// What a completed analysis leaves for the prediction commands: the analysed store, the
// last number prediction and the axis numbers it proposes.
class CPredictionState {
public:
    // Set when the analysis dialog closes after a completed analysis; enables the
    // prediction commands.
    bool analysisAvailable() const { return m_analysisAvailable; }
    void setAnalysisAvailable(bool available) { m_analysisAvailable = available; }
    // The analysed draws and statistics the prediction dialogs copy when they open; null
    // before an analysis. Shared with the analysis dialog, which may analyse it again.
    const CDrawDatabase* store() const { return m_store.get(); }
    void setStore(std::shared_ptr<const CDrawDatabase> store) { m_store = std::move(store); }
    // The last number prediction, kept between openings of 数字予想.
    const NumberList& lastPrediction() const { return m_lastPrediction; }
    bool hasLastPrediction() const { return m_hasLastPrediction; }
    void setLastPrediction(const NumberList& numbers, bool has) {
        m_lastPrediction = numbers;
        m_hasLastPrediction = has;
    }
    void setHasLastPrediction(bool kept) { m_hasLastPrediction = kept; }
    // The axis numbers the axis dialog offers; number prediction fills them.
    const std::array<QString, 6>& axisNumberTexts() const { return m_axisNumberText; }
    void setAxisNumberTexts(const std::array<QString, 6>& texts) { m_axisNumberText = texts; }
    // A saved change of the database: the analysis and the kept prediction no longer hold.
    void invalidate() {
        m_analysisAvailable = false;
        m_hasLastPrediction = false;
    }

private:
    bool m_analysisAvailable = false;
    std::shared_ptr<const CDrawDatabase> m_store;
    NumberList m_lastPrediction;
    bool m_hasLastPrediction = false;
    std::array<QString, 6> m_axisNumberText;
};

} // namespace tsumugi::ui
