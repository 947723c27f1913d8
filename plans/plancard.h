// The printed plan card: one A4 portrait page with the main settings of the current test
// plan. One paint function serves the print preview and the printer.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QWidget;
class PlanOptions;

class PlanCard
{
public:
    // Reads a field or lookup of the current plan by name (null when empty).
    using FieldReader = std::function<QVariant(const QString &field)>;

    struct Row {
        QString caption;
        QString value;
    };

    struct Data {
        QString title;
        QString planName;
        QList<Row> rows;         // settings, in printing order
        QString graphSaveCaption;
        bool graphSave = false;
        QString zeroXCaption;
        bool zeroX = false;
        QString direction;       // direction text by MessRichtung and motor mode
        QString remark;
        QString remarkCaption;
        QString yes;             // the words for a set and an unset option
        QString no;
        QString printedAt;       // print date and time
        QString footer;          // company text * application title
    };

    // Collects the card's texts from the current plan (`field`) and its options.
    static Data fromPlan(const FieldReader &field, const PlanOptions &options);

    // Paints the card on `device` (one A4 portrait page); returns false when painting
    // cannot begin.
    static bool paint(QPagedPaintDevice &device, const Data &data);
    // Shows the modal print preview from which the user prints.
    static void preview(const Data &data, QWidget *parent);
};
