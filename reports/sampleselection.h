// The archive's selection of samples: six range edits ("from" and "to" of the date, the
// sample number and the batch number) become one filter of bound comparisons, never SQL
// text. A blank edit adds nothing, so six blank edits select every sample. Sample and batch
// numbers compare as text ("10" lies between "1" and "2"); dates are read in the locale's
// short format and compare as dates.
#pragma once

#include "predicate.h"
#include "shortdate.h"

#include <QLocale>
#include <QString>

#include <array>

namespace sampleselection {

// One range edit: the sample field it bounds and how.
struct RangeEdit {
    const char *name;   // the edit's object name
    const char *field;  // the field of skalen
    Predicate::Op op;   // AtLeast for "from", AtMost for "to"
    bool date;          // typed as a date
};

constexpr int EditCount = 6;
// Edit1 .. Edit6: date from/to, sample number from/to, batch number from/to.
extern const std::array<RangeEdit, EditCount> Edits;

using Texts = std::array<QString, EditCount>;

struct Result {
    Predicate filter;
    int badDate = -1;  // index of an edit whose text is no date; the filter is then empty
    bool ok() const { return badDate < 0; }
};

// The filter of the typed `texts` (in the order of Edits): one term per edit that holds
// more than blanks, in edit order; text as typed, dates parsed with `locale`.
Result build(const Texts &texts, const QLocale &locale = shortdate::languageLocale());

} // namespace sampleselection
