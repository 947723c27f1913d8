// Test fixture of the device set-up tests: a fresh database with devices, baud rates, a
// sensor, a plan and the settings record, the data module over it, UI texts
// "text <slot>" and scripted message boxes.
#pragma once

#include "datamodulefixture.h"
#include "table.h"

class DevSetupFixture : public DataModuleFixture
{
public:
    // The settings record and the plan start with `setUp` and `plan` (field -> value).
    DevSetupFixture(const QVariantMap &setUp, const QVariantMap &plan) : DataModuleFixture(QStringLiteral("devsetup.abs"))
    {
        execute({
            "INSERT INTO GERLIST (Code, Geraettext, Type) VALUES (24, 'Messuhr', 'K'), (22, 'Kraftmesser', 'K'), "
            "(37, 'HPX', 'K'), (77, 'HPX 115200', 'K'), (21, 'Drehantrieb', 'K')",
            "INSERT INTO BaudTxt (Code, Baud) VALUES (1, '9600'), (2, '19200')",
            "INSERT INTO Sensor (Code, Sensorname, Kanal, \"Max. Wert\", Kalibrierwert) VALUES "
            "(1, 'Zelle 500', 3, 500, 250), (2, 'Zelle 50', 1, 50, 25)",
            "INSERT INTO ScaleY (Code, ScaleYTxt, Dezimalzahl) VALUES (1, 'N', 2), (2, 'kN', 3), (10, 'Nm', 1)",
            "INSERT INTO StepsList (Code, Text, N1) VALUES (1, 'f', 1000)",
        });
        insert(QStringLiteral("SetUpSt"), setUp);
        insert(QStringLiteral("MessArt"), plan);
        openAll();
        dm->TabMessArt->first();
        dm->TabSensor->first();
    }

    // A stored field of the settings record, read past the cursor.
    QVariant stored(const QString &field)
    {
        return dm->a5.queryValue(QStringLiteral("SELECT \"%1\" FROM SetUpSt").arg(field));
    }
};
