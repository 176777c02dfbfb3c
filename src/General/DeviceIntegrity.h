#pragma once

#include <optional>

// Whether this device may be trusted with points: a process that is being traced or that runs
// with preloaded libraries is flagged.
class DeviceIntegrity
{
public:
    static bool deviceIsFlagged();
    // Tests decide the verdict; nullopt restores the real check.
    static void setVerdictForTesting(std::optional<bool> flagged);
};
