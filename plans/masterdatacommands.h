// The commands of the plan editor's pop-up menus on its lookup boxes, by menu item: each
// opens the editor of that lookup's list modally (the tolerance curves with their point
// editor and graph). The per-use editors (units) are made for the command and freed after.
#pragma once

#include <QObject>
#include <QString>

class TDM;
class TFFestigkeit;
class TFSchrauben;
class TFormSensor;
class TFormStepsList;
class TFormTolList;
class TFzoom;

class MasterDataCommands : public QObject
{
    Q_OBJECT
public:
    // The editors the program made at start-up (none owned).
    struct Editors {
        TFormTolList &curves;
        TFormSensor &sensors;
        TFSchrauben &screws;
        TFFestigkeit &strengths;
        TFzoom &zoom;
        TFormStepsList &steps;
    };

    MasterDataCommands(TDM &dm, Editors editors, QObject *parent = nullptr);

    // Opens the editor of the menu item `menuItem` ("Toleranzgrenzenbearbeiten1",
    // "Einheitenbearbeiten1", "N661", "N662", "FSchrauben1", "FFestigkeit1",
    // "Sensoreinstellungen1", "SetZoom1", "SchritteHV1") and returns when it has closed.
    // False for any other item.
    bool open(const QString &menuItem);

private:
    TDM &m_dm;
    Editors m_editors;
};
