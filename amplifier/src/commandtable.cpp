// The command table: one row per known command code; codes 71..127 and 153 have none.
#include "commandtable.h"

#include <array>

namespace qjhpx {
namespace {

// One source row of the command table: a command code with the number of parameter bytes sent
// after it and the number of answer bytes the device returns.
struct Row {
    int code;
    int param;
    int answer;
};

// Rows follow code order, and buildTable indexes the table directly by `code`, so every code must
// lie in 0..kNoCommand. A code with no row keeps the {-1, -1} defaults. For example, 42 sends one
// parameter byte and is answered with three bytes, while 30 sends eight parameter bytes and gets
// no answer.
constexpr Row kRows[] = {
    {.code = 0, .param = 0, .answer = 0},    {.code = 1, .param = 0, .answer = 3},
    {.code = 2, .param = 0, .answer = 3},    {.code = 3, .param = 0, .answer = 3},
    {.code = 4, .param = 0, .answer = 2},    {.code = 5, .param = 3, .answer = 0},
    {.code = 6, .param = 3, .answer = 0},    {.code = 7, .param = 3, .answer = 0},
    {.code = 8, .param = 2, .answer = 0},    {.code = 9, .param = 1, .answer = 0},
    {.code = 10, .param = 1, .answer = 0},   {.code = 11, .param = 0, .answer = 0},
    {.code = 12, .param = 0, .answer = 0},   {.code = 13, .param = 0, .answer = 0},
    {.code = 14, .param = 0, .answer = 0},   {.code = 15, .param = 1, .answer = 0},
    {.code = 16, .param = 3, .answer = 0},   {.code = 17, .param = 1, .answer = 0},
    {.code = 18, .param = 2, .answer = 0},   {.code = 19, .param = 1, .answer = 0},
    {.code = 20, .param = 0, .answer = 0},   {.code = 21, .param = 0, .answer = 0},
    {.code = 22, .param = 0, .answer = 3},   {.code = 23, .param = 3, .answer = 0},
    {.code = 24, .param = 0, .answer = 3},   {.code = 25, .param = 3, .answer = 0},
    {.code = 26, .param = 0, .answer = 3},   {.code = 27, .param = 0, .answer = 1},
    {.code = 28, .param = 0, .answer = 1},   {.code = 29, .param = 1, .answer = 0},
    {.code = 30, .param = 8, .answer = 0},   {.code = 31, .param = 0, .answer = 8},
    {.code = 32, .param = 4, .answer = 0},   {.code = 33, .param = 0, .answer = 4},
    {.code = 34, .param = 1, .answer = 0},   {.code = 35, .param = 0, .answer = 0},
    {.code = 36, .param = 0, .answer = 0},   {.code = 37, .param = 0, .answer = 0},
    {.code = 38, .param = 1, .answer = 0},   {.code = 39, .param = 0, .answer = 1},
    {.code = 40, .param = 1, .answer = 0},   {.code = 41, .param = 0, .answer = 1},
    {.code = 42, .param = 1, .answer = 3},   {.code = 43, .param = 0, .answer = 2},
    {.code = 44, .param = 2, .answer = 0},   {.code = 45, .param = 0, .answer = 2},
    {.code = 46, .param = 1, .answer = 0},   {.code = 47, .param = 0, .answer = 1},
    {.code = 48, .param = 1, .answer = 0},   {.code = 49, .param = 0, .answer = 1},
    {.code = 50, .param = 1, .answer = 0},   {.code = 51, .param = 0, .answer = 1},
    {.code = 52, .param = 1, .answer = 0},   {.code = 53, .param = 0, .answer = 1},
    {.code = 54, .param = 0, .answer = 3},   {.code = 55, .param = 3, .answer = 0},
    {.code = 56, .param = 1, .answer = 5},   {.code = 57, .param = 3, .answer = 1},
    {.code = 58, .param = 0, .answer = 1},   {.code = 59, .param = 0, .answer = 0},
    {.code = 60, .param = 0, .answer = 0},   {.code = 61, .param = 1, .answer = 0},
    {.code = 62, .param = 0, .answer = 1},   {.code = 63, .param = 0, .answer = 0},
    {.code = 64, .param = 0, .answer = 1},   {.code = 65, .param = 0, .answer = 1},
    {.code = 66, .param = 0, .answer = 1},   {.code = 67, .param = 4, .answer = 0},
    {.code = 68, .param = 0, .answer = 4},   {.code = 69, .param = 0, .answer = 1},
    {.code = 70, .param = 0, .answer = 0},   {.code = 128, .param = 1, .answer = 0},
    {.code = 129, .param = 0, .answer = 1},  {.code = 130, .param = 1, .answer = 0},
    {.code = 131, .param = 0, .answer = 1},  {.code = 132, .param = 1, .answer = 0},
    {.code = 133, .param = 0, .answer = 1},  {.code = 134, .param = 2, .answer = 0},
    {.code = 135, .param = 0, .answer = 2},  {.code = 136, .param = 2, .answer = 0},
    {.code = 137, .param = 0, .answer = 2},  {.code = 138, .param = 3, .answer = 0},
    {.code = 139, .param = 0, .answer = 3},  {.code = 140, .param = 3, .answer = 0},
    {.code = 141, .param = 1, .answer = 2},  {.code = 142, .param = 1, .answer = 0},
    {.code = 143, .param = 0, .answer = 1},  {.code = 144, .param = 2, .answer = 0},
    {.code = 145, .param = 0, .answer = 2},  {.code = 146, .param = 3, .answer = 0},
    {.code = 147, .param = 2, .answer = 1},  {.code = 148, .param = 3, .answer = 0},
    {.code = 149, .param = 0, .answer = 3},  {.code = 150, .param = 2, .answer = 0},
    {.code = 151, .param = 0, .answer = 2},  {.code = 152, .param = 2, .answer = 0},
};

// Runs at compile time. The table has kNoCommand + 1 = 154 entries covering codes 0..153, and
// value-initialisation gives each entry the -1 member defaults until a row overwrites it.
constexpr std::array<CommandCounts, kNoCommand + 1> buildTable()
{
    std::array<CommandCounts, kNoCommand + 1> table{};
    // If a code were listed twice, the later row would overwrite the earlier one.
    for (const Row &row : kRows)
        table[row.code] = {.paramBytes = row.param, .answerBytes = row.answer};
    return table;
}

// Built once by constant evaluation, so lookups at run time only index this array.
constexpr std::array<CommandCounts, kNoCommand + 1> kTable = buildTable();

} // namespace

// The range check keeps the index inside kTable. Codes 200 and -1 give {-1, -1}. Code 100 is in
// range but has no row, so it also gives {-1, -1]. Code 5 gives {3, 0}.
CommandCounts commandCounts(int code)
{
    if (code < 0 || code > kNoCommand)
        return {};
    return kTable[code];
}

// Testing only paramBytes is enough because every row sets both counts to 0 or more. Code 153
// (kNoCommand) has no row, so it gives false.
bool isCommand(int code)
{
    return commandCounts(code).paramBytes >= 0;
}

} // namespace qjhpx
