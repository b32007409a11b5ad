#include "patterns/duplicates.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tsumugi {

namespace {

constexpr std::size_t None = static_cast<std::size_t>(-1);

// One sweep over a list whose entries are all still present at its start. The cursor
// walks the present entries in order; findDuplicate(k, present) gives the first present
// entry other than k that duplicates it, or None. Removing an entry before the cursor
// shifts the cursor's pattern back by one while the position still advances, so the
// entry right after it is passed over, as in the position-by-position sweep.
template <typename FindDuplicate>
std::size_t sweepOnce(std::vector<std::uint8_t>& present, FindDuplicate findDuplicate) {
    const std::size_t n = present.size();
    auto nextPresent = [&](std::size_t i) {
        if (i >= n)
            return n;
        for (++i; i < n && !present[i]; ++i) {
        }
        return i;
    };
    std::size_t removed = 0;
    std::size_t k = 0;
    while (k < n) {
        const std::size_t l = findDuplicate(k);
        if (l == None) {
            k = nextPresent(k);
            continue;
        }
        present[l] = 0;
        ++removed;
        k = l > k ? nextPresent(k) : nextPresent(nextPresent(k));
    }
    return removed;
}

// Regular patterns are duplicates exactly when their masks are equal, so each mask's
// entries are kept in list order and only its first one or two present entries are
// ever looked at.
std::size_t sweepByMask(const PatternList& patterns, std::vector<std::uint8_t>& present) {
    const std::size_t n = patterns.size();
    std::unordered_map<std::uint64_t, std::uint32_t> classOfMask;
    classOfMask.reserve(n);
    std::vector<std::uint32_t> classOf(n);
    std::vector<std::uint32_t> classSize;
    for (std::size_t i = 0; i < n; ++i) {
        auto [it, fresh] =
            classOfMask.try_emplace(patterns[i].mask(), static_cast<std::uint32_t>(classSize.size()));
        if (fresh)
            classSize.push_back(0);
        classOf[i] = it->second;
        ++classSize[it->second];
    }
    std::vector<std::size_t> begin(classSize.size() + 1, 0);
    for (std::size_t c = 0; c < classSize.size(); ++c)
        begin[c + 1] = begin[c] + classSize[c];
    std::vector<std::size_t> members(n);
    std::vector<std::size_t> head(begin.begin(), begin.end() - 1);
    {
        std::vector<std::size_t> fill = head;
        for (std::size_t i = 0; i < n; ++i)
            members[fill[classOf[i]]++] = i;
    }

    return sweepOnce(present, [&](std::size_t k) {
        const std::uint32_t c = classOf[k];
        std::size_t h = head[c];
        const std::size_t end = begin[c + 1];
        while (h < end && !present[members[h]])
            ++h;
        head[c] = h;
        for (; h < end; ++h)
            if (present[members[h]] && members[h] != k)
                return members[h];
        return None;
    });
}

// A pattern with a repeated or out-of-range entry can count 6 in common with a pattern
// holding other numbers, so such lists are compared pair by pair.
std::size_t sweepByComparison(const PatternList& patterns, std::vector<std::uint8_t>& present) {
    return sweepOnce(present, [&](std::size_t k) {
        for (std::size_t l = 0; l < patterns.size(); ++l)
            if (l != k && present[l] && CommonCount(patterns[l], patterns[k]) == 6)
                return l;
        return None;
    });
}

} // namespace

void removeDuplicatePatterns(PatternList& patterns) {
    const bool allRegular =
        std::all_of(patterns.begin(), patterns.end(), [](const Pattern& p) { return p.isRegular(); });
    for (;;) {
        std::vector<std::uint8_t> present(patterns.size(), 1);
        const std::size_t removed =
            allRegular ? sweepByMask(patterns, present) : sweepByComparison(patterns, present);
        if (removed == 0)
            return;
        std::size_t out = 0;
        for (std::size_t i = 0; i < patterns.size(); ++i)
            if (present[i])
                patterns[out++] = patterns[i];
        patterns.resize(out);
    }
}

} // namespace tsumugi
