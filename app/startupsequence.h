// The program's start: the 57 window-level objects in their fixed order, each as its one
// program-wide instance (the main window first, the data module's creation, which opens the
// database, 15th), then the ties between them. Sets the program-wide pointer of each object
// it makes and frees the objects in reverse order.
#pragma once

#include "startupobjects.h"

#include <QString>
#include <QStringList>

#include <memory>

class AmplifierBinding;
struct BatchCharts;
class ChannelCommands;
class DataModuleDatabase;
class FormReadings;
class OverloadCheck;
class GraphCommands;
class ProtocolPrintCommand;
class MasterDataCommands;
class MotorService;
class RotaryDrive;
class Session;
class StoredEvaluation;
class TDM;
class TFormMotor;
class TFormTaster5;
class TMotor1;

class StartupSequence
{
public:
    StartupSequence();
    ~StartupSequence();
    StartupSequence(const StartupSequence &) = delete;
    StartupSequence &operator=(const StartupSequence &) = delete;

    // Creates every object in order and wires them; call once.
    void createAll();
    // The class names in the order their creation ran.
    const QStringList &createdOrder() const { return m_created; }
    // The number of objects created before the database was opened.
    int createdBeforeDatabase() const { return m_beforeDatabase; }

private:
    // The objects made, by name, for the ties between them.
    struct Parts;

    // Makes a T from `args`, keeps it as the program-wide `instance`, records `name` as
    // created and returns it.
    template <typename T, typename... Args>
    T &make(ProgramWide<T> &instance, const char *name, Args &&...args);
    // Records `name` as created: the creation step of an object built ahead ran.
    void record(const char *name);

    // The ties between the objects made, once all exist.
    void wire(const Parts &parts);
    // The working database, the project and dictionary windows, the tables' language.
    void wireDatabase(const Parts &parts);
    // The measurement list's commands (its motor commands among them) and views, the graph's
    // commands, the protocol print.
    void wireMeasurementList(const Parts &parts);
    // The main window follows the drivers' activity; the channels' watchdog brakes the motor.
    void wireDeviceActivity(const Parts &parts);
    // The master-data editors: their hooks and the commands that open them.
    void wireMasterData(const Parts &parts);

    // Objects that windows earlier in the order hold references to exist before the
    // windows: the data module's tables, the motor driver and its commands, the channel
    // window with the amplifier binding and the channel commands, the manual motor window.
    // Their creation handlers (opening the database, the driver's reset) run at their places
    // in the order; the two windows become program-wide instances there.
    std::unique_ptr<TDM> m_dataModule;
    std::unique_ptr<TMotor1> m_motor;
    std::unique_ptr<MotorService> m_motorService;
    std::unique_ptr<AmplifierBinding> m_amplifier;
    std::unique_ptr<TFormTaster5> m_channels;
    std::unique_ptr<TFormMotor> m_motorWindow;
    std::unique_ptr<ChannelCommands> m_commands;
    std::unique_ptr<FormReadings> m_readings;
    std::unique_ptr<RotaryDrive> m_drive;
    std::unique_ptr<OverloadCheck> m_overload;
    std::unique_ptr<StoredEvaluation> m_valuesEvaluation;
    // The current sample's plan, the options and the run state that the windows follow.
    std::unique_ptr<Session> m_session;
    // What the batch window's charts show, which the batch reports print.
    std::unique_ptr<BatchCharts> m_batchCharts;
    std::unique_ptr<GraphCommands> m_graphCommands;
    std::unique_ptr<ProtocolPrintCommand> m_protocolPrint;
    std::unique_ptr<DataModuleDatabase> m_working;
    std::unique_ptr<MasterDataCommands> m_masterData;
    // The data module and the motor driver as program-wide instances from their making on.
    StartupObjects m_ahead;
    // What the sequence makes or binds, in its order.
    StartupObjects m_objects;
    QStringList m_created;
    int m_beforeDatabase = -1;
};
