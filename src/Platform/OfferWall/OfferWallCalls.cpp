/*
 * Keeps one process-wide list of recorded calls behind a single mutex. Every read returns a copy
 * taken under the lock, so callers can iterate while other threads keep recording.
 */
#include "Platform/OfferWall/OfferWallCalls.h"

#include <mutex>

namespace {

std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}

QList<OfferWallCall>& calls()
{
    static QList<OfferWallCall> list;
    return list;
}

} // namespace

void OfferWallCalls::record(int network, const QString& name, const QVariantList& arguments)
{
    std::lock_guard lock(logMutex());
    calls().append(OfferWallCall{network, name, arguments});
}

QList<OfferWallCall> OfferWallCalls::log()
{
    std::lock_guard lock(logMutex());
    return calls();
}

QList<OfferWallCall> OfferWallCalls::log(int network)
{
    std::lock_guard lock(logMutex());
    QList<OfferWallCall> selected;
    // Filtering keeps the recorded order of that network's calls.
    for (const OfferWallCall& call : calls()) {
        if (call.network == network) {
            selected.append(call);
        }
    }
    return selected;
}

QStringList OfferWallCalls::names(int network)
{
    QStringList list;
    // Takes no lock itself: log(network) locks and returns a copy. Locking here as well would
    // deadlock on the non-recursive mutex.
    for (const OfferWallCall& call : log(network)) {
        list.append(call.name);
    }
    return list;
}

void OfferWallCalls::clear()
{
    std::lock_guard lock(logMutex());
    calls().clear();
}
