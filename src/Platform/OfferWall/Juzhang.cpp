/*
 * Stores the app key and the user's identity at construction. openOfferWall presents a wall over
 * the key window's top screen, configured only when the app key is non-empty.
 */
#include "Platform/OfferWall/Juzhang.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallView.h"
#include "Platform/UI/Window.h"

namespace {
constexpr int kNetwork = Network::Juzhang;
}

JuzhangOfferWallManager::JuzhangOfferWallManager(const QString& appKey, const QString& appUserId, QObject* parent)
    : QObject(parent)
    , m_appKey(appKey)
    , m_appUserId(appUserId)
{
    OfferWallCalls::record(kNetwork, "JuzhangOfferWallManager", {OfferWallCalls::text(appKey), OfferWallCalls::text(appUserId)});
}

void JuzhangOfferWallManager::openOfferWall()
{
    OfferWallCalls::record(kNetwork, "JuzhangOfferWallManager::openOfferWall");
    // No callbacks exist, and the presentation's result is not checked.
    OfferWallPresenting::presentNewWall(OfferWallPresenting::topViewController(Window::keyWindow()), kNetwork, m_appUserId,
                                        !m_appKey.isEmpty(), this, {});
}
