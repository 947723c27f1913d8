// SIGTERM (a desktop log-out, a service stop), SIGHUP (the terminal went away) and SIGINT
// (Ctrl-C in the terminal that started it) end the program through its normal close: a run
// ends as Stop ends it, and the main window is closed as if the user had closed
// it, so the sample is posted, the settings are written and the lock files are removed.
// The signal handler only writes a byte to a pipe; the close runs in the event loop.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers; `window` is closed when a signal arrives. One per process.
    explicit TerminationSignals(QWidget *window, QObject *parent = nullptr);
    // Restores the default handling of the signals.
    ~TerminationSignals() override;

private:
    void readSignal();

    QPointer<QWidget> m_window;
    QSocketNotifier *m_notifier = nullptr;
};
