// The options of the current test plan that have no column of their own: the 80-character
// option string `KurveNach` of `MessArt`, one character per position (1..41 used). The model
// holds the option state that the editor's controls show and the run, graph, lists and
// reports read; it loads a stored string and writes chosen positions back into one.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <span>

class PlanOptions : public QObject
{
    Q_OBJECT

public:
    // Positions of the option string; each editor control carries the position's name.
    enum class Option {
        WegNullen = 1, WertumwandlungX, WertumwandlungY, GraphSave, StartS1, StartS2, StopS1, StopS2,
        SchalterTesten, ResetKraft, UseLimitFrame, Notest, AutoZeroBack, Show3s, Showhistogram,
        Schaltkontakt, ActiveField, CheckMAX, CheckMid, CheckMin, CheckEinY, CheckEinX, CheckAusY,
        CheckAusX, OnBlock, CheckF1, CheckF2, CheckF3, CheckF4, MaxOnOff, WertumwandlungY2,
        Max2OnOff, ReibzahlYN, ProzentMax1YN, ProzentMax2YN, ResetKraft2, KraftFor2,
        SetLimitsInDevice, SaveEachLast, StopZyklus, ShowMaxX
    };
    enum class Kind { Check, Radio };
    // Value conversions of positions 2, 3 and 31.
    enum class Conversion { Normal = 0, Absolute = 1, Inverse = 2 };
    // The groups of positions that one editor writer stores together, in writing order.
    enum class Writer { CheckBoxes, Switches, Conversions, Windows, ActiveField, SaveEachLast };

    struct Position {
        Option option;
        const char *name;   // the control's name
        Kind kind;
        int items;          // radio groups: number of items; check boxes: 2
    };

    static constexpr int StringLength = 80;
    static constexpr int UsedPositions = 41;

    // Result of loading a stored string.
    struct LoadResult {
        QString normalized;        // exactly 80 characters: padded with '0' or cut
        bool changed = false;      // normalized differs from the stored text (write it back)
        QList<int> badPositions;   // positions 1..41 that held no decimal digit (read as 0)
    };

    explicit PlanOptions(QObject *parent = nullptr);

    // Every used position 1..41, in ascending order.
    static const std::array<Position, UsedPositions> &positions();
    static const Position &position(Option option);
    // The positions `writer` stores, in the order it stores them.
    static std::span<const Option> positionsOf(Writer writer);
    // `text` with position k (1-based) replaced by `c`; shorter text is padded with '0' first.
    static QString writePosition(const QString &text, int k, QChar c);

    // Loads `stored` into the options (no write-back happens); emits loaded().
    LoadResult load(const QString &stored);
    // `stored` with the positions of `writer` taken from the current options.
    QString write(const QString &stored, Writer writer) const;

    // Raw value of a position: 0/1 for check boxes, the item index for radio groups.
    int value(Option option) const;
    bool checked(Option option) const { return value(option) != 0; }
    // Sets a position as the user would; setting one of an exclusive pair clears the other.
    // Values outside the control's range are clamped. Emits changed() for each change.
    void setValue(Option option, int value);
    void setChecked(Option option, bool on) { setValue(option, on ? 1 : 0); }

    // The exclusive partner of an option, or the option itself when it has none.
    static Option partnerOf(Option option);

signals:
    void changed(PlanOptions::Option option);
    void loaded();

private:
    void store(Option option, int value);

    std::array<int, UsedPositions> m_values{};
};
