/*
 * Defines the process-wide flags, each starting lowered.
 */
#include "General/GlobalFlags.h"

std::atomic_bool g_isAdEnable{false};
std::atomic_bool g_isExchangeVer{false};
std::atomic_bool g_isHideSubPoint{false};
std::atomic_bool g_isExchangeAll{false};
std::atomic_bool g_isUnKeepPoint{false};
std::atomic_bool g_isCheckDevice{false};

// Each flag is lowered by its own atomic store; the six are not lowered as one step.
void resetGlobalFlagsForTesting()
{
    g_isAdEnable = false;
    g_isExchangeVer = false;
    g_isHideSubPoint = false;
    g_isExchangeAll = false;
    g_isUnKeepPoint = false;
    g_isCheckDevice = false;
}
