// DeviceNotice: a queued call shows what waits once the driver is idle; while it is busy
// the next exchangeEnded() schedules the call again.
#include "devicenotice.h"

#include <QTimer>

#include <algorithm>

DeviceNotice::DeviceNotice(std::function<bool()> busy, QObject *parent) : QObject(parent), m_busy(std::move(busy)) {}

void DeviceNotice::post(UserDialogs::Kind kind, const QString &text)
{
    const bool known = std::any_of(m_waiting.cbegin(), m_waiting.cend(), [&](const Text &t) { return t.text == text; });
    if (!known)
        m_waiting.append({kind, text});
    showWhenIdle();
}

std::optional<DeviceNotice::Text> DeviceNotice::take()
{
    if (m_waiting.isEmpty())
        return std::nullopt;
    return m_waiting.takeFirst();
}

void DeviceNotice::exchangeEnded()
{
    showWhenIdle();
}

void DeviceNotice::showWhenIdle()
{
    if (m_scheduled || m_waiting.isEmpty())
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        if (m_busy())
            return;
        // Taken one by one: a box runs events, and a caller may take the rest meanwhile.
        // A warning tells what the device did instead of what was asked, while a motor may
        // still be moving: it must not hold the windows whose Stop ends that motion.
        while (const std::optional<Text> notice = take()) {
            if (notice->kind == UserDialogs::Kind::Warning)
                UserDialogs::instance().showWithoutWaiting(notice->kind, notice->text);
            else
                UserDialogs::instance().showMessage(notice->kind, notice->text);
        }
    });
}
