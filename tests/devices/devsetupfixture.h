// Test fixture of the device set-up tests: a fresh database with devices, baud rates, a
// sensor, a plan and the settings record, the data module over it, UI texts
// "text <slot>" and scripted message boxes.
#pragma once

#include "databasefile.h"
#include "globals.h"
#include "scripteddialogs.h"
#include "table.h"
#include "tdm.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

class DevSetupFixture
{
public:
    // The settings record and the plan start with `setUp` and `plan` (field -> value).
    DevSetupFixture(const QVariantMap &setUp, const QVariantMap &plan)
    {
        globals::AppDir = m_dir.path() + QStringLiteral("/");
        const QString path = m_dir.filePath(QStringLiteral("devsetup.abs"));
        if (const auto error = databasefile::create(path))
            qFatal("create failed: %s", qPrintable(*error));
        for (int slot = 0; slot < globals::DictTextSlots; ++slot)
            globals::DictText[std::size_t(slot)] = QStringLiteral("text %1").arg(slot);
        dm = std::make_unique<TDM>();
        if (!dm->a5.open(path))
            qFatal("open failed: %s", qPrintable(dm->a5.lastError()));
        const QStringList rows = {
            "INSERT INTO GERLIST (Code, Geraettext, Type) VALUES (24, 'Messuhr', 'K'), (22, 'Kraftmesser', 'K'), "
            "(37, 'HPX', 'K'), (77, 'HPX 115200', 'K')",
            "INSERT INTO BaudTxt (Code, Baud) VALUES (1, '9600'), (2, '19200')",
            "INSERT INTO Sensor (Code, Sensorname, Kanal, \"Max. Wert\", Kalibrierwert) VALUES "
            "(1, 'Zelle 500', 3, 500, 250), (2, 'Zelle 50', 1, 50, 25)",
            "INSERT INTO ScaleY (Code, ScaleYTxt, Dezimalzahl) VALUES (1, 'N', 2), (2, 'kN', 3), (10, 'Nm', 1)",
            "INSERT INTO StepsList (Code, Text, N1) VALUES (1, 'f', 1000)",
        };
        for (const QString &sql : rows) {
            if (!dm->a5.execute(sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(dm->a5.lastError()));
        }
        insert(QStringLiteral("SetUpSt"), setUp);
        insert(QStringLiteral("MessArt"), plan);
        if (!dm->OpenAll())
            qFatal("OpenAll failed: %s", qPrintable(dm->lastError()));
        dm->TabMessArt->first();
        dm->TabSensor->first();
    }

    // A stored field of the settings record, read past the cursor.
    QVariant stored(const QString &field)
    {
        return dm->a5.queryValue(QStringLiteral("SELECT \"%1\" FROM SetUpSt").arg(field));
    }

private:
    QTemporaryDir m_dir;  // first: outlives the data module and its lock file

public:
    std::unique_ptr<TDM> dm;
    ScriptedDialogs dialogs;

private:
    void insert(const QString &table, const QVariantMap &fields)
    {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            names.append('"' + it.key() + '"');
            marks.append(QStringLiteral("?"));
            values.append(it.value());
        }
        const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                .arg(table, names.join(u','), marks.join(u','));
        if (!dm->a5.execute(sql, values))
            qFatal("%s: %s", qPrintable(sql), qPrintable(dm->a5.lastError()));
    }
};
