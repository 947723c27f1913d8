// The sample header: the editable header fields of the current sample and the choice of
// its test plan, which stays open only until the sample is first measured. The captions
// of number, plan, customer, scale and verdict open their editors through the main window.
#pragma once

#include "programwide.h"

#include <QWidget>

#include <array>
#include <memory>

class LookupComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TFHeadText : public QWidget
{
    Q_OBJECT
public:
    // Optional sample fields, each on its own panel, in the order of their switches.
    static constexpr std::array<const char *, 5> OptionalPanels{
        "PanelAbteilung", "PanelLieferant", "PanelLieferschein", "PanelBehandlung", "PanelLookBezeichnung"};

    explicit TFHeadText(QWidget *parent = nullptr);
    ~TFHeadText() override;

    // After the plan list closes: the sample's limits row takes the chosen plan's limits.
    void DBLookupComboBox5CloseUp();
    // Colours, captions, hints and title of the frame in the current language.
    void setUpFrame();
    // Shows the optional field panel `index` (0..4) with its caption and edit, or hides it.
    void showOptionalField(int index, bool shown);
    // Whether the current sample has been measured (has a date) and has a plan.
    bool sampleMeasured() const;

    QLabel *DBText1;
    QLineEdit *EditDatum;
    QLineEdit *DBEdit1;
    QLineEdit *EditChargenNr;
    QLineEdit *EditBemerk;
    QPlainTextEdit *MemoBemerkung;
    LookupComboBox *DBLookupComboBox5;

signals:
    // The sample or its plan changed: the main window applies the plan.
    void sampleChanged();
    // The measurement list is to be shown.
    void measurementListRequested();
    // A caption was clicked: Label1 new sample, Label8 plan editor, Label2 customers,
    // Label3 scales, Label27 verdict texts.
    void captionClicked(const QString &label);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFrame();
    void showMemo();

    // The controls looked up by name once the window is built.
    struct NamedControls;
    std::unique_ptr<const NamedControls> m_named;

    bool m_showingMemo = false;
};

inline ProgramWide<TFHeadText> FHeadText;
