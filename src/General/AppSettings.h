#pragma once

#include <QString>

// Everything the program takes from its build, in one place. The defaults come from the
// generated build-settings header; tests fill their own (an ephemeral port, short time-outs).
struct AppSettings
{
    QString defaultServerUrl;
    QString defaultSignKey;
    QString deviceIdSalt;
    QString bundleIdentifier;
    QString shortVersion;
    QString displayName;

    // Request layer.
    double requestTimeoutSeconds = 5.0;      // no byte sent or received for this long
    int requestRetriesOnTimeout = 2;         // attempts after a time-out, for idempotent actions
    double requestDeadlineSeconds = 60.0;    // overall limit of one attempt
    // Overall limit of one attempt of the two configuration queries, which block the launch
    // before any window shows: a server that drips its answer holds it no longer than a silent
    // one does with the retries (3 x 5 s).
    double launchQueryDeadlineSeconds = 15.0;
    qint64 maxResponseBytes = 8 * 1024 * 1024;

    // Login and device report.
    int deviceReportIntervalMs = 30000;
    int tokenWaitStepMs = 3000;
    int tokenWaitMaxSteps = 100;

    // Points ledger.
    int pointQueryMinIntervalMs = 6000;

    static AppSettings fromBuild();
};
