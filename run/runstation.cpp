/*
 * Builds the run window over the driver wrappers, the steady clock, the speed check, the
 * evaluation and the store, and relays the window's end. measure() takes the chart captions and a
 * settings snapshot from the current plan, then starts the window without waiting.
 * measureAndWait() adds an event-loop wait until the window stops running. ended() saves the last
 * motor plan code before emitting runEnded().
 */
#include "runstation.h"

#include "formcomtest.h"
#include "globals.h"
#include "runsettingsreader.h"
#include "table.h"
#include "tdm.h"
#include "waitloop.h"

RunStation::RunStation(Parts parts, MotorService *motorService, QObject *parent)
    : QObject(parent),
      m_dm(parts.dm),
      m_speed([this] { return m_clock.nowMs() / 1000.0; }),
      m_instruments(parts.instruments),
      m_rotary(parts.drive, parts.instruments.channels),
      m_motor(parts.motor, motorService),
      m_evaluation(parts.dm, parts.session),
      m_store(parts.dm, &m_evaluation),
      m_window(std::make_unique<TFormComTest>(m_instruments, m_motor, m_rotary, m_clock, m_store, parts.overload, m_speed,
                                              nullptr))
{
    connect(m_window.get(), &TFormComTest::runEnded, this, &RunStation::ended);
}

RunStation::~RunStation() = default;

void RunStation::measure(RunView *view)
{
    const Table &plan = *m_dm.TabMessArt;
    const TFormComTest::Captions captions{
        .xType = plan.asText(QStringLiteral("LookXType")),
        .yType = plan.asText(QStringLiteral("LookYType")),
        .xUnit = plan.asText(QStringLiteral("LookXScale")),
        .yUnit = plan.asText(QStringLiteral("LookYScale")),
        .stopWeg = plan.asDouble(QStringLiteral("StopWeg")),
    };
    m_window->setView(view);
    m_window->startRun(readRunSettings(m_dm), captions);
}

bool RunStation::measureAndWait(RunView *view)
{
    measure(view);
    WaitLoop wait;
    wait.wakeOn(this, &RunStation::runEnded);
    // The loop wakes on runEnded and stops once the window no longer reports running. The result
    // is read from the engine after the window is closed.
    wait.until([this] { return !m_window->running(); });
    m_window->close();
    return m_window->engine().lastMeasurementFinished();
}

void RunStation::ended()
{
    // The code is saved before runEnded is emitted, so listeners already see the new value.
    globals::LastMotorPlanCode = quint16(m_window->engine().lastMotorPlanCode());
    emit runEnded();
}
