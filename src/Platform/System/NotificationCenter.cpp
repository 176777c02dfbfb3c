/*
 * Hands out one NotificationCenter, created on first call and never deleted.
 */
#include "Platform/System/NotificationCenter.h"

NotificationCenter* NotificationCenter::defaultCenter()
{
    static NotificationCenter* center = new NotificationCenter();
    return center;
}
