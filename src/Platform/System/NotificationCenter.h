#pragma once

#include <QObject>
#include <QRect>

// The process-wide notification object. Signals are emitted on the main thread; observers
// connect with a context object so that a destroyed observer is never called.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    static NotificationCenter* defaultCenter();

    void postLoginStatusChanged(bool loggedIn) { emit loginStatusChangedMsg(loggedIn); }

signals:
    // "loginStatusChangedMsg": a login succeeded (the object is always YES; there is no logout).
    void loginStatusChangedMsg(bool loggedIn);

private:
    NotificationCenter() = default;
};
