/*
 * Hands out the one process-wide registry, turns a registration into a deferred failure signal,
 * and formats token data as text.
 */
#include "Platform/System/PushRegistry.h"

#include <QTimer>

PushRegistry* PushRegistry::shared()
{
    static PushRegistry* registry = new PushRegistry();
    return registry;
}

void PushRegistry::registerForRemoteNotifications(int /*types*/)
{
    if (m_failsRegistration) {
        // The zero-delay timer queues the signal on this object's event loop, so a caller can
        // connect after calling. With failures turned off, the call does nothing and stays
        // pending.
        QTimer::singleShot(0, this, [this] { emit didFailToRegister(QStringLiteral("no push service on this system")); });
    }
}

QString PushRegistry::descriptionOfTokenData(const QByteArray& token)
{
    QString text = QStringLiteral("<");
    for (qsizetype i = 0; i < token.size(); ++i) {
        // Tracing the loop, bytes 01 02 03 04 05 give "<01020304 05>".
        if (i > 0 && i % 4 == 0) {
            text += QLatin1Char(' ');
        }
        text += QString::fromLatin1(token.mid(i, 1).toHex());
    }
    text += QLatin1Char('>');
    return text;
}
