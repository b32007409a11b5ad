#pragma once

// Hot loops built on popcount get a copy compiled for the processor's popcount instruction,
// chosen when the program loads; other processors run the portable copy.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__SANITIZE_ADDRESS__)
#define TSUMUGI_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define TSUMUGI_POPCOUNT_CLONES
#endif
