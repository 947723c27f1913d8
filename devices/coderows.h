// The lookup the channel tables share: the first row whose code list holds a code.
#pragma once

#include <algorithm>
#include <vector>

template <typename Row>
const Row *rowWithCode(const std::vector<Row> &rows, int code)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [code](const Row &row) {
        return std::find(row.codes.begin(), row.codes.end(), code) != row.codes.end();
    });
    return found == rows.end() ? nullptr : &*found;
}
