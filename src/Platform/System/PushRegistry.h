#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

// Remote notifications. Linux has no push service: a registration fails at once (the failure
// arrives from the event loop, as the platform's answer would). Tests can keep registrations
// pending and deliver a token or a notification payload themselves.
class PushRegistry : public QObject
{
    Q_OBJECT
public:
    enum NotificationType { Badge = 1, Sound = 2, Alert = 4 };

    static PushRegistry* shared();

    void registerForRemoteNotifications(int types);

    // The platform's text form of token data: "<" + lower-case hex in groups of four bytes
    // separated by blanks + ">".
    static QString descriptionOfTokenData(const QByteArray& token);

    // Test seams.
    void setFailsRegistration(bool fails) { m_failsRegistration = fails; }
    void deliverToken(const QByteArray& token) { emit didRegisterWithDeviceToken(token); }
    void deliverFailure(const QString& error) { emit didFailToRegister(error); }
    void deliverRemoteNotification(const QVariantMap& payload) { emit didReceiveRemoteNotification(payload); }

signals:
    void didRegisterWithDeviceToken(const QByteArray& token);
    void didFailToRegister(const QString& error);
    void didReceiveRemoteNotification(const QVariantMap& payload);

private:
    PushRegistry() = default;
    bool m_failsRegistration = true;
};
