// The tolerance-curve list (TolList): the curves with their notes and axis maxima, the new
// curve, and the curve made from the current measurement. It opens together with its point
// editor and graph, which are its child windows (so they take input while it is modal).
#pragma once

#include "messages.h"
#include "programwide.h"

#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class TBiDiDBNavigator;
class TDM;
class Table;
class TableGrid;

class TFormTolList : public QDialog
{
    Q_OBJECT
public:
    struct Hooks {
        // Puts the current measurement (the one the values editor remembers) into the
        // measured-value buffer and appends its band to the current curve's points; false
        // when that failed, after it told the user.
        std::function<bool()> measurementIntoCurve;
        // Redraws the main program's graph window when it is showing.
        std::function<void()> redrawMainGraph;
    };

    // The list over `dm`'s curve tables (which must outlive it); reads its geometry (TL).
    explicit TFormTolList(TDM &dm, QWidget *parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Shows the list modally with the point editor and the graph of the current curve.
    void showWithPointsAndGraph();

    // Makes the current curve's points from the current measurement, after asking when
    // the curve has points; every point stays when the answer is no or anything fails.
    void ButtAktuellCopyClick();
    // Stores the curve row and shows the point editor and the graph.
    void ButtBearbeitenClick();
    // The curve's name or axis maxima changed: point editor and graph show it anew.
    void EditTolTextChange();
    // "neu": the new-curve dialog.
    void BitBtn1Click();
    // Back: stores the point row, redraws the main graph, closes the list.
    void Panel3Click();

    QLabel *DBText1;
    QLineEdit *DBEdit1;  // GraphMaxX
    QLineEdit *DBEdit2;  // GraphMaxY
    QLineEdit *DBEdit3;  // Grenzkurvennach
    QPushButton *Panel5;
    QPushButton *Panel4;
    QPushButton *BitBtn1;
    TBiDiDBNavigator *DBNavigator;
    TableGrid *DBGrid1;
    QPushButton *BtBack;

signals:
    // The point editor and the graph are to show.
    void pointsAndGraphRequested();
    // The current curve's name or maxima changed.
    void curveChanged();
    // The list closes: the point editor and the graph close with it.
    void closing();
    // The new-curve dialog is to open.
    void newCurveRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QLabel *caption(TextRef text);
    // Posts the pending edit of `table`; false after showing why it failed.
    bool postOrTell(Table &table);

    TDM &m_dm;
    Table &m_curves;
    Table &m_points;
    Hooks m_hooks;
    bool m_withPointsAndGraph = false;
    std::vector<std::pair<QLabel *, TextRef>> m_captions;
    QLabel *m_nameLabel;
};

inline ProgramWide<TFormTolList> FormTolList;
