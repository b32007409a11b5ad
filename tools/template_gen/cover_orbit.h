#pragma once

#include "cover_search.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The permutation group a cover must be invariant under, given by generators.
struct GroupDescription {
    // One permutation made of cycles of these lengths on consecutive items
    // (0..c1-1, c1..c1+c2-1, ...); the items left over stay fixed.
    std::vector<int> cycles;
    // When not 0: x -> x + 1 and x -> a * x (mod modulus) for each multiplier a, on
    // items 0..modulus-1, the other items fixed. The modulus need not be prime; each
    // multiplier must be a unit.
    int affinePrime = 0;
    std::vector<int> affineMultipliers;
    // With a prime modulus p: also x -> -1/x on the projective line, item p standing
    // for infinity (so with x -> a*x for the squares a, the group is PSL(2, p)).
    bool inversion = false;
    // Without x -> x + 1: only the multipliers (the subgroup fixing 0).
    bool noShift = false;
    // Further generators given outright, each as the images of items 0..n-1.
    std::vector<std::vector<int>> permutations;
};

struct OrbitOptions {
    GroupDescription group;
    // The orbit search ends after this many moves (or `orbitSeconds`) and the tabu
    // polish on the single tickets starts from its best cover. 0 and 0 = no polish.
    std::uint64_t orbitMoves = 0;
    double orbitSeconds = 0;
    int tenure = 10; // moves a swapped ticket stays where it is
    // Polish with the annealing of searchCover (its options, restarts and kicks
    // included) instead of the tabu search.
    bool annealPolish = false;
    // When set, the polish is the orbit search again under this group (a subgroup of
    // the first, so that the best cover splits into its orbits), from that cover.
    std::optional<GroupDescription> subgroup;
    // Told the orbit moves made when the polish begins (the count that repeats the run).
    std::function<void(std::uint64_t orbitMoves)> polishStarts;
};

// Images of every item under each generator; throws on a group description that does not fit n items.
std::vector<std::vector<int>> groupGenerators(int n, const GroupDescription& group);

struct OrbitSummary {
    SearchSummary search;
    std::uint64_t orbitMoves = 0; // moves the orbit phase made before the polish began
    bool polished = false;
};

// Weighted set-cover local search over whole ticket orbits (cost = tickets in the
// chosen orbits), checking one 6-subset per orbit; then, if asked, a fixed-size tabu
// search on the single tickets that scores every swap of a ticket in the cover with
// a ticket covering a chosen uncovered subset. Every cover goes to `found` (tickets
// expanded from the orbits); the caller verifies it.
OrbitSummary searchCoverOrbits(const SearchOptions& options, const OrbitOptions& orbit,
                               const CoverFound& found);
