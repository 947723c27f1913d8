// The point editor of the current tolerance curve (TolWerte): the points in their order,
// deleting one, a range or all of them, shifting the upper or the lower curve, and
// numbering them again. A child window of the curve list, always on top.
#pragma once

#include "programwide.h"
#include "tolerancecurves.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBiDiDBNavigator;
class TDM;
class TFormTolList;
class Table;
class TableGrid;
class UpDownEdit;

class TFormTolWerte : public QWidget
{
    Q_OBJECT
public:
    // The editor of `list`'s current curve; shows and closes with the list. Reads its
    // geometry (TW) and writes it whenever it closes.
    TFormTolWerte(TFormTolList &list, TDM &dm);

    // "Alle Punkte löschen": after a yes to the question, when the curve has points.
    void AllDeleClick();
    // "markierten Punkt löschen": the current point, then the rest numbered again.
    void OneDeleClick();
    // "Bereich löschen": the points numbered from..to (from less than to) after a yes;
    // numbered again in any case.
    void Panel4Click();
    // Shift ObenY (upper) or UntenY (lower) of every point by the offset in Edit3.
    void ObenYSchiebenClick();
    void UntenYSchiebenClick();
    // "OK": numbers the points again and goes to the last one.
    void Panel1Click();

    TableGrid *DBGrid1;
    TBiDiDBNavigator *DBNavigator;
    QGroupBox *GroupBox1;
    UpDownEdit *RangeFrom;  // Edit1, UpDown1
    UpDownEdit *RangeTo;    // Edit2, UpDown2
    QPushButton *Panel4;
    QGroupBox *GroupBox2;
    QLineEdit *Edit3;
    QPushButton *ObenYSchieben;
    QPushButton *UntenYSchieben;
    QPushButton *OneDele;
    QPushButton *AllDele;
    QPushButton *Panel5;

signals:
    // The points changed: the graph redraws.
    void pointsChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void shift(ToleranceCurves::Curve curve);
    // The current curve's key; 0 (after posting fails or without a curve) stops an edit.
    qint64 curveToEdit();
    // After a change: the view re-read, the graph told; a failure shown.
    void changed(bool ok, const QString &error);

    TDM &m_dm;
    Table &m_curves;
    Table &m_points;
    QLabel *m_fromLabel;
    QLabel *m_toLabel;
    QLabel *m_offsetLabel;
    QLabel *m_offsetNote;
};

inline ProgramWide<TFormTolWerte> FormTolWerte;
