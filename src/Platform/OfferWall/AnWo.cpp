/*
 * Simulates an event-registration library whose data all lives in one file-local State: the
 * keywords (the first is used as the user id), the registered handlers, and the latest error code
 * and points. presentOfferWall presents a wall and then raises events through raise. raise posts
 * to the main thread, stores the error code and points, and only then runs the matching handlers,
 * so a handler that reads latestErrorCode or currentPoints sees its own event's values. Server
 * balance answers and credited offers both become event 8.
 */
#include "Platform/OfferWall/AnWo.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallDelivery.h"
#include "Platform/OfferWall/OfferWallView.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

namespace {

constexpr int kNetwork = Network::AnWo;
// Error code reported when a balance query comes back without a value.
constexpr int kNoAnswer = -1;

// One entry per single event bit. A mask with three bits set makes three entries that share one
// handler.
struct Registration
{
    unsigned event;
    QPointer<QObject> receiver;
    // Tells "registered with no receiver" (always runs) apart from "receiver given but since
    // destroyed" (the QPointer is now null, so the entry is skipped).
    bool hasReceiver;
    AnWoOfferWall::ResponseHandler handler;
};

struct State
{
    QStringList keywords;
    QList<Registration> registrations;
    int latestErrorCode = 0;
    int currentPoints = 0;
};

State& state()
{
    static State s;
    return s;
}

QString userId()
{
    // QStringList::value returns an empty string when no keywords have been set.
    return state().keywords.value(0);
}

void raise(unsigned event, int errorCode, int points)
{
    OfferWallDelivery::toMainThread([event, errorCode, points] {
        // Stored before any handler runs, so the getters return this event's values.
        state().latestErrorCode = errorCode;
        state().currentPoints = points;
        // A handler may register or unregister: run over a copy.
        const QList<Registration> registrations = state().registrations;
        for (const Registration& registration : registrations) {
            // The event is compared for equality, so a raised event with several bits set matches
            // no registration.
            if (registration.event == event && (!registration.hasReceiver || registration.receiver) && registration.handler) {
                registration.handler();
            }
        }
    });
}

void reportBalance(unsigned event, std::optional<std::int32_t> balance)
{
    // Example: a balance of 120 gives error 0 and 120 points. No balance gives error -1, and the
    // points keep their last known value.
    raise(event, balance ? 0 : kNoAnswer, balance.value_or(state().currentPoints));
}

} // namespace

void AnWoOfferWall::setKeywords(const QStringList& keywords)
{
    OfferWallCalls::record(kNetwork, "AnWoOfferWall::setKeywords", {keywords});
    state().keywords = keywords;
}

void AnWoOfferWall::registerResponseEvents(unsigned eventMask, QObject* receiver, ResponseHandler handler)
{
    OfferWallCalls::record(kNetwork, "AnWoOfferWall::registerResponseEvents", {eventMask, OfferWallCalls::object(receiver)});
    // Walks bits 1, 2, 4, 8 and 16; higher bits are ignored. Example: mask 5 registers for events
    // 1 and 4.
    for (unsigned event = 1; event <= WallFailed; event <<= 1) {
        if (eventMask & event) {
            // Registering twice for one event adds a second entry, so that handler then runs
            // twice.
            state().registrations.append(Registration{event, receiver, receiver != nullptr, handler});
        }
    }
}

void AnWoOfferWall::unregisterResponseEvents(unsigned eventMask)
{
    OfferWallCalls::record(kNetwork, "AnWoOfferWall::unregisterResponseEvents", {eventMask});
    // Removal is by event bit alone. Unregistering mask 8 drops every handler for event 8,
    // whatever its receiver.
    state().registrations.removeIf([eventMask](const Registration& registration) { return (eventMask & registration.event) != 0; });
}

bool AnWoOfferWall::presentOfferWall(const QString& publisherId, ViewController* presenter)
{
    OfferWallCalls::record(kNetwork, "AnWoOfferWall::presentOfferWall", {OfferWallCalls::text(publisherId), OfferWallCalls::object(presenter)});
    // The call was already recorded above, so refused calls still appear in the record.
    if (publisherId.isEmpty() || !presenter) {
        return false;
    }
    // Wall callbacks are tied to the application object, not to any caller-owned object.
    QObject* context = QCoreApplication::instance();
    const OfferWallScreen* wall = OfferWallPresenting::presentNewWall(
        presenter, kNetwork, userId(), true, context,
        [](const OfferWallOffer&, std::int32_t balance) { reportBalance(PointsOperationFinished, balance); },
        [] { raise(WallDismissed, 0, state().currentPoints); });
    // Also false when a presenter was given but no wall could be presented.
    if (!wall) {
        return false;
    }
    // WallPresented is raised before the balance query is started.
    raise(WallPresented, 0, state().currentPoints);
    // The wall loads the user's accounting data, then reports it.
    OfferWallServer::queryBalance(kNetwork, userId(), context,
                                  [](std::optional<std::int32_t> balance) { reportBalance(PointsOperationFinished, balance); });
    return true;
}

int AnWoOfferWall::latestErrorCode()
{
    return state().latestErrorCode;
}

int AnWoOfferWall::currentPoints()
{
    return state().currentPoints;
}

void AnWoOfferWall::simulateResponseEvent(unsigned event, int errorCode, int currentPoints)
{
    raise(event, errorCode, currentPoints);
}

void AnWoOfferWall::resetForTesting()
{
    // Replaces the whole state: keywords and registrations become empty, and error code and points
    // become zero.
    state() = State();
}
