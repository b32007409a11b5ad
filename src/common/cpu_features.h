#pragma once

// Hot loops built on popcount get a copy compiled for the processor's popcount instruction,
// chosen when the program loads; other processors run the portable copy. Sanitizer builds
// keep the portable copy only: the choice runs before the sanitizer's run time is set up.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TSUMUGI_SANITIZED_BUILD
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TSUMUGI_SANITIZED_BUILD
#endif
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(TSUMUGI_SANITIZED_BUILD)
#define TSUMUGI_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define TSUMUGI_POPCOUNT_CLONES
#endif
