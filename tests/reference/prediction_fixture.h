#pragma once

#include "common/files.h"
#include "drawdb/database.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

// Inputs for comparing the prediction jobs with their step-by-step versions: the shipped
// sample store and statistics drawn at random in the ranges real analyses give, so every
// scoring branch is reached without running an analysis.

namespace tsumugi::reference {

inline CDrawDatabase loadSampleStore(const std::filesystem::path& sourceDir) {
    CDrawDatabase db;
    readDrawDatabase(db, readFileBytes(sourceDir / "data" / "Zazo6DB.dat"));
    return db;
}

inline void fillRandomStats(CDrawDatabase& db, std::uint32_t seed) {
    std::mt19937 random(seed);
    auto uniform = [&random](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto integer = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    db.resetToZero();
    for (std::size_t k = 0; k < 43; ++k) {
        db.m_rate[k] = uniform(11.0, 15.5);
        db.m_cycle[k] = uniform(4.0, 10.0);
        db.m_bonusCycle[k] = uniform(20.0, 60.0);
        db.m_consecutiveRate[k] = uniform(10.0, 20.0);
        std::array<int, 43> numbers{};
        for (int n = 0; n < 43; ++n)
            numbers[static_cast<std::size_t>(n)] = n + 1;
        std::shuffle(numbers.begin(), numbers.end(), random);
        for (std::size_t e = 0; e < 3; ++e)
            db.m_companionRows[k].values[43 + e] = numbers[e];
        for (std::size_t e = 0; e < 5; ++e)
            db.m_gapRanks[k].values[e] = integer(0, 15);
    }
}

} // namespace tsumugi::reference
