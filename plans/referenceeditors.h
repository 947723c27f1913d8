// The editors of the reference lists a test plan points to: sensors, screws, strength
// classes and the X and Y units. Each is the shared master-data frame over its table with
// the little of its own the window does: the sensor editor hands the sensor current at
// closing to the instrument set-up, the screw editor copies a screw, the Y-unit editor
// works on the first or the second Y-unit table. The plan editor's pop-up menus open them.
#pragma once

#include "masterdataeditor.h"
#include "programwide.h"

#include <functional>

class QPushButton;

class TFormSensor final : public MasterDataEditor
{
    Q_OBJECT
public:
    // `writeSensor(channel)`: the sensor row current at that moment becomes the instrument
    // set-up's sensor of that channel and the amplifier channel is set.
    TFormSensor(TDM &dm, std::function<void(int channel)> writeSensor, QWidget *parent = nullptr);

protected:
    // The calibration value is offered only while corrections are allowed (Settings/Korr).
    void formShow() override;
    // The sensor current at closing becomes the set-up's channel-1 sensor.
    void formClose() override;

private:
    std::function<void(int)> m_writeSensor;
};

class TFSchrauben final : public MasterDataEditor
{
    Q_OBJECT
public:
    explicit TFSchrauben(TDM &dm, QWidget *parent = nullptr);

    // "neu Copy": a new screw with the current one's stored values and an empty name.
    void dxButton1Click();

    QPushButton *dxButton1;
};

class TFFestigkeit final : public MasterDataEditor
{
    Q_OBJECT
public:
    explicit TFFestigkeit(TDM &dm, QWidget *parent = nullptr);
};

class TGetXUnit final : public MasterDataEditor
{
    Q_OBJECT
public:
    explicit TGetXUnit(TDM &dm, QWidget *parent = nullptr);
};

class TGetYUnit final : public MasterDataEditor
{
    Q_OBJECT
public:
    enum class Units { Y1, Y2 };
    // Over the Y units (ScaleY) or the units of the second Y channel (ScaleY2).
    TGetYUnit(TDM &dm, Units units, QWidget *parent = nullptr);
};

inline ProgramWide<TFormSensor> FormSensor;
inline ProgramWide<TFSchrauben> FSchrauben;
inline ProgramWide<TFFestigkeit> FFestigkeit;
