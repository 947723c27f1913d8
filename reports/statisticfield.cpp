/*
 * Looks statistic numbers up in a table of ten rows stored at index number - 1. Numbers outside
 * 1..10 fall back to the first row, and next wraps after CycleLimit, so next(7) and next(9) both
 * give 1.
 */
#include "statisticfield.h"

#include <array>

namespace {

constexpr std::array<StatisticField, 10> Fields{{
    {1, "Max", "MaxL", "MaxU"},
    {2, "Mittelwert", "MidL", "MidU"},
    {3, "Min", "MinL", "MinU"},
    {4, "Ein", "EinYL", "EinYU"},
    {5, "Aus", "AusYL", "AusYU"},
    {6, "Einx", "EinXL", "EinXU"},
    {7, "Ausx", "AusXL", "AusXU"},
    {8, "MaxP", "StartWeg", "StopWeg"},
    {9, "Max2", nullptr, nullptr},
    {10, "Mid2", nullptr, nullptr},
}};

// Statistic number of each main result, in the order of the plan's ActiveField.
constexpr std::array<int, 7> MainResultNumbers{1, 2, 3, 4, 6, 5, 7};

} // namespace

const StatisticField &StatisticField::of(int number)
{
    return number >= First && number <= Last ? Fields[std::size_t(number - 1)] : Fields[0];
}

std::span<const StatisticField> StatisticField::listedWithLimits()
{
    return std::span(Fields).first(3);
}

int StatisticField::forMainResult(int activeField)
{
    // ActiveField 4 gives 6 and ActiveField 5 gives 5, since Einx comes before Aus in the plan's
    // order.
    return activeField >= 0 && activeField < int(MainResultNumbers.size())
        ? MainResultNumbers[std::size_t(activeField)]
        : First;
}

int StatisticField::next(int number)
{
    return number >= First && number < CycleLimit ? number + 1 : First;
}
