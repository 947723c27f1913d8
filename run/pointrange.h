// The point-number range typed into the editor's two range fields: both bounds must be
// whole numbers, and only a range of at least two points is deleted.
#pragma once

#include <QString>

#include <optional>

struct PointRange {
    int from = 0;
    int to = 0;

    // The parsed range; nullopt with `error` set when a field holds anything but a whole
    // number (surrounding blanks allowed). A range with from >= to parses fine but
    // isDeletable() is false.
    static std::optional<PointRange> parse(const QString &fromText, const QString &toText, QString &error);
    // A single point or a reversed range is not deleted through the range fields.
    bool isDeletable() const { return from < to; }
};
