// What a driver has to tell the user about an event in the middle of an exchange: a device
// that hung up, an instrument gone silent, a reply no reading can use. A message box there
// would run Stop, the watchdog and the other windows inside the exchange and stack a second
// box for the same event, so the driver posts the text instead. It is held while the driver
// is busy and shown once when the exchange is over, unless the exchange's caller took it to
// show in its own words. A notice posted while the driver is idle is shown after the current
// event. The same text posted again while it waits is the same event and shown once.
#pragma once

#include "userdialogs.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class DeviceNotice : public QObject
{
    Q_OBJECT

public:
    struct Text {
        UserDialogs::Kind kind = UserDialogs::Kind::Error;
        QString text;
    };

    // `busy` tells whether the driver is mid-exchange.
    explicit DeviceNotice(std::function<bool()> busy, QObject *parent = nullptr);

    void post(UserDialogs::Kind kind, const QString &text);
    // The first notice waiting, now the caller's to show; none when nothing waits.
    std::optional<Text> take();
    // The driver's exchange is over: what waits is shown after the current event.
    void exchangeEnded();

private:
    void showWhenIdle();

    std::function<bool()> m_busy;
    QList<Text> m_waiting;
    bool m_scheduled = false;
};
