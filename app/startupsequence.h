// The program's start: the 57 window-level objects in their fixed order, each as its one
// global instance (the main window first, the data module's creation, which opens the
// database, 15th), then the ties between them. Frees them in reverse order.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QObject;
class DataModuleDatabase;
class TDM;
class TMotor1;

class StartupSequence
{
public:
    StartupSequence();
    ~StartupSequence();
    StartupSequence(const StartupSequence &) = delete;
    StartupSequence &operator=(const StartupSequence &) = delete;

    // The class names of the 57 objects in creation order.
    static QStringList classNames();

    // Creates every object in order and wires them; call once.
    void createAll();
    // The class names in the order their creation ran.
    const QStringList &createdOrder() const { return m_created; }
    // The number of objects created before the database was opened.
    int createdBeforeDatabase() const { return m_beforeDatabase; }

private:
    void wire();

    // The data module and the motor driver exist before the windows, which hold
    // references to their tables and driver; the data module's creation (opening the
    // database) runs at its place in the order.
    std::unique_ptr<TDM> m_dataModule;
    std::unique_ptr<TMotor1> m_motor;
    std::unique_ptr<DataModuleDatabase> m_working;
    std::vector<std::unique_ptr<QObject>> m_objects;
    std::vector<void (*)()> m_clearGlobals;
    QStringList m_created;
    int m_beforeDatabase = -1;
};
