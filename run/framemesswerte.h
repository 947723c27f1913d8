// The point grid of the measured-values editor over the data module's point table (the
// current measurement's points): LaufendeNr, Tiefe, Haerte (bold), Tiefe2, Haerte2.
// Read-only until setEditable(true). The columns are fitted to the rows in sight when the
// editor opens on a measurement, and widened when an edit makes those rows wider; an edit
// does not measure the curve's rows again.
#pragma once

#include <QWidget>

#include <utility>

class QTableView;
class Table;
class TableModel;

class TFrameMesswerte : public QWidget
{
    Q_OBJECT
public:
    // `points` (werte, detail of the current measurement) must outlive the frame.
    explicit TFrameMesswerte(Table &points, QWidget *parent = nullptr);

    // Colours and column titles of the colour scheme; called on every show of the editor.
    void setUpFrame();
    // Lifts or sets the read-only state of the grid.
    void setEditable(bool editable);
    // Fits the columns to the rows in sight (once the grid shows, when it does not yet).
    void fitColumns();
    // Widens the columns that the rows in sight no longer fit, of those whose values changed
    // since the last call (every column after the grid read its rows anew); narrows none.
    void widenColumns();

    // The current point's key (werte.Nummer) and number; 0 when there is no current point.
    qint64 currentPointKey() const;
    int currentPointNumber() const;
    // Moves the current point: first, prior, next, last.
    enum class Move { First, Prior, Next, Last };
    void move(Move move);

    QTableView *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QVariant currentValue(const QString &field) const;
    // Columns first..last changed values: widenColumns() measures them.
    void noteChangedColumns(int first, int last);
    int columnOf(const QString &field) const;

    Table &m_points;
    TableModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    bool m_fitWhenShown = false;
    static constexpr std::pair<int, int> NoColumns{0, -1};
    std::pair<int, int> m_changedColumns = NoColumns;   // first, last; none when last < first
};
