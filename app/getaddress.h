// The options and protocol header window: the company address and protocol titles of
// the settings record, and the program options kept as digits of its option string
// Reserve. The boxes stay loaded for the whole run; other windows read them as the
// current option values. Positions the device set-up window owns (3 motor, 9-11) are
// never written here.
#pragma once

#include "programwide.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Table;

class TGetAddress : public QDialog
{
    Q_OBJECT
public:
    explicit TGetAddress(QWidget *parent = nullptr);

    // Loads the boxes from SetUpSt.Reserve (a missing position reads '0'); the correction
    // box only when the settings file allows it; forced values of hidden panels.
    void Prepare();
    // Writes this window's boxes into Reserve (padded to 30, other positions kept), posts.
    void HintsYNExit();
    // Shows AppDir/logo.bmp while LogoYN is checked; a logo that cannot be read shows
    // message 391 and switches the option off.
    void ShowLogo();
    // False (message 666) while the archive option is on without a folder.
    bool FormCloseQuery();

    // The option boxes, by position of Reserve.
    QCheckBox *HintsYN;          // 1
    QCheckBox *AutoExportYN;     // 2
    QCheckBox *MotorYN;          // 3, hidden: the device set-up window owns it
    QCheckBox *AutoZipYN;        // 4
    QCheckBox *LogoYN;           // 5
    QCheckBox *ShowMax;          // 6
    QCheckBox *InvertX;          // 7
    QCheckBox *StartSortDate;    // 8
    QCheckBox *KorrekturYN;      // 12
    QCheckBox *Laborfunktionen;  // 13
    QLabel *Logo;
    QLineEdit *Edit1;            // database path
    QPushButton *BtBack;

signals:
    // The window closed with its options written: the windows that show by them apply them.
    void optionsClosed();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void bind(Table &setup);
    void applyTexts();
    QWidget *panel(const QCheckBox *box) const;
    // The setting record when it is open.
    Table *setup() const;

    // The protocol header's caption and edit, in the order of its rows.
    struct HeaderRow {
        QLabel *label;
        QLineEdit *edit;
    };
    std::vector<HeaderRow> m_headerRows;
    QLabel *m_headerCaption = nullptr;
    QLabel *m_optionsCaption = nullptr;
    bool m_bound = false;
    bool m_loading = false;
};

inline ProgramWide<TGetAddress> GetAddress;
