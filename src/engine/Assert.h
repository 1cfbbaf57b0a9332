#pragma once

// Checks of the runtime's own rules: which thread changes the structure, what a handle points
// at. They sit on hot paths, so they are compiled in only with DUSTLINE_CHECKS (development,
// test and sanitizer builds). A failed check is a bug in our code, never in a data file, so it
// names the broken rule and stops the program.
namespace engine::detail {
[[noreturn]] void checkFailed(const char* rule, const char* file, int line);
}

#if DUSTLINE_CHECKS
#define DUSTLINE_ASSERT(condition, rule) \
    ((condition) ? void(0) : ::engine::detail::checkFailed(rule, __FILE__, __LINE__))
#else
#define DUSTLINE_ASSERT(condition, rule) ((void)sizeof((condition) ? 1 : 0))
#endif
