// New samples (skalen rows) under a new number: empty, as a copy of another sample's
// fields with its plan limits (MArtSkal), or as a complete copy that takes every
// measurement along with all its stored columns, points, switch points, single values
// and plan copy. Each is one transaction: a failure, or the end of the program half-way,
// leaves no part of the new sample behind; the database's lastError() tells why.
#pragma once

#include <QString>

#include <functional>

class Database;

class SampleCopy
{
public:
    // Told after each copied measurement: how many are copied, of how many.
    using Progress = std::function<void(int copied, int total)>;

    explicit SampleCopy(Database &db) : m_db(db) {}

    // True when a sample has exactly (case-sensitively) the number `skalaId`, whatever
    // filter a view of the samples has.
    bool numberTaken(const QString &skalaId);
    // NewRecord: a sample with only its number. Its MainID, or 0 on failure.
    qint64 appendEmpty(const QString &skalaId);
    // ButtonSuchNeuClick: a sample numbered `skalaId` with the fields Bezeichnung ..
    // MessArtCode of sample `from` as stored (Datum and Zeit empty when `clearDateTime`),
    // and a limits row with the limits of `from` (empty when `from` has none).
    // Its MainID, or 0 on failure.
    qint64 copyFields(qint64 from, const QString &skalaId, bool clearDateTime);
    // The field copy with Datum and Zeit kept, and every measurement of `from` in creation
    // order: all its stored columns, numbered 1..n (MessungNr and LnrMessung), with the
    // rows of every table that hangs on a measurement. Its MainID, or 0 on failure.
    qint64 copyComplete(qint64 from, const QString &skalaId, const Progress &progress = {});

private:
    qint64 insertFieldCopy(qint64 from, const QString &skalaId, bool clearDateTime);
    bool copyMeasurement(qint64 fromMainId, qint64 fromLnr, qint64 toMainId, int number);

    Database &m_db;
};
