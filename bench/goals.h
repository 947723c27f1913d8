// The goals of the benchmarks: each goal a line that tools/bench.sh gathers into one goal
// table, named by the heading of the comparison it judges. Plain C++, so that benchmarks
// without Qt print their goals the same way.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

// Prints the heading of the comparison that follows (a printf format) and keeps it to name
// the comparison's goal in the goal table.
inline std::string &currentHeading()
{
    static std::string heading;
    return heading;
}
[[gnu::format(printf, 1, 2)]] inline void heading(const char *format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fputs(text, stdout);
    std::string &kept = currentHeading();
    kept = text;
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == ':' || kept.back() == ' '))
        kept.pop_back();
}

// Whether `value` meets the first bound written in `goal` ("<= 1.5", "< 5", ">= 100"):
// "yes" or "no"; "-" when the goal names no single bound.
inline const char *meets(double value, const char *goal)
{
    if (!goal)
        return "-";
    for (const char *at = goal; *at; ++at) {
        if (*at != '<' && *at != '>')
            continue;
        const bool below = *at == '<';
        const bool equal = at[1] == '=';
        char *end = nullptr;
        const double bound = std::strtod(at + (equal ? 2 : 1), &end);
        if (end == at + (equal ? 2 : 1))
            return "-";
        const bool met = below ? (equal ? value <= bound : value < bound) : (equal ? value >= bound : value > bound);
        return met ? "yes" : "no";
    }
    return "-";
}

// One goal as a line that tools/bench.sh gathers into its goal table:
// GOAL|what|low|middle|high|names of the three|goal|met. `figures` names the three numbers
// ("min/median/max" of a ratio, "p50/p99/max" of a latency); the goal is judged on the middle.
inline void printGoal(const std::string &what, double low, double middle, double high, const char *figures,
                      const char *goal)
{
    std::printf("GOAL|%s|%.3f|%.3f|%.3f|%s|%s|%s\n", what.c_str(), low, middle, high, figures, goal,
                meets(middle, goal));
}

