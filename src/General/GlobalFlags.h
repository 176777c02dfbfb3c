#pragma once

#include <atomic>

// Process-wide configuration flags. Each is raised once by the launch or a configuration
// answer and never lowered while the process runs.
extern std::atomic_bool g_isAdEnable;      // the service is available: screens are built
extern std::atomic_bool g_isExchangeVer;   // the user system is on
extern std::atomic_bool g_isHideSubPoint;  // hub rows show no per-network balance
extern std::atomic_bool g_isExchangeAll;   // the Exchange tab offers exchange-all
extern std::atomic_bool g_isUnKeepPoint;   // points are bound to the device identifier
extern std::atomic_bool g_isCheckDevice;   // the device-integrity gate is in force

// Fixed for the whole process.
constexpr bool g_isAppStoreVer = false;    // libraries are configured without the in-app store sheet

// Lowers every flag; for tests that run several launches in one process.
void resetGlobalFlagsForTesting();
