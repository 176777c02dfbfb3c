// The offer-wall libraries that the launch starts.
#include "AppDelegate.h"

void AppDelegate::startLaunchOfferWalls()
{
}

void AppDelegate::handWindowToOfferWall(Window* /*window*/)
{
}
