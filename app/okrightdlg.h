// The general yes/no dialog: the message on a large button, "OK" (result 6, yes) and,
// only while asking, "x" (result 7, no). Callers inform with the "x" hidden.
#pragma once

#include "programwide.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TOKRightDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ResultYes = 6;
    static constexpr int ResultNo = 7;

    explicit TOKRightDlg(QWidget *parent = nullptr);

    // Shows `question` modally with both buttons; returns ResultYes or ResultNo (closing
    // the window counts as no). The "x" is hidden again afterwards.
    int ask(const QString &question);

    QLabel *Image1;
    QPushButton *dxButton1;  // carries the message text
    QPushButton *dxButton2;  // "OK": ResultYes, has the focus
    QPushButton *dxButton3;  // "x": ResultNo, visible only while asking

protected:
    // Caption := application title, picture, colour := FieldColor.
    void showEvent(QShowEvent *event) override;
};

inline ProgramWide<TOKRightDlg> OKRightDlg;
