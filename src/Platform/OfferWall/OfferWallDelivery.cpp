/*
 * Decides where library callbacks run. They run at once when already on the main thread or when
 * the test flag is set; otherwise they are queued to the application object's thread without
 * waiting.
 */
#include "Platform/OfferWall/OfferWallDelivery.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace {

std::atomic_bool deliverOnCallingThread{false};

} // namespace

namespace OfferWallDelivery {

bool isMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    // Without an application object, no thread counts as the main thread.
    return application && QThread::currentThread() == application->thread();
}

void toMainThread(std::function<void()> call)
{
    if (!call) {
        return;
    }
    // With the test flag set, even a call from another thread runs immediately on the caller's
    // thread.
    if (isMainThread() || deliverOnCallingThread.load()) {
        call();
        return;
    }
    // Off the main thread with no application object, the call is silently dropped.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
    }
}

void setDeliverOnCallingThreadForTesting(bool onCallingThread)
{
    deliverOnCallingThread = onCallingThread;
}

} // namespace OfferWallDelivery
