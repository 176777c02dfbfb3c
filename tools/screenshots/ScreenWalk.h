#pragma once

#include "support/AppHarness.h"
#include "support/ExchangeStage.h"
#include "support/HubDriver.h"
#include "support/MoreStage.h"

#include <QDir>
#include <QString>

#include <functional>

class NavigationController;
class ViewController;

// One walk through the main screens, as a user would take it, against the demo app server in
// account mode: register, open a wall and complete an offer, cash out, read the records, and
// open the More tab's screens. A picture of the window is saved at each stop.
class ScreenWalk
{
public:
    ScreenWalk(const QString& baseUrl, const QDir& output);

    // False, with the step that failed in error(), when a screen did not come as expected.
    bool run();
    QString error() const { return m_error; }

private:
    bool loginAndRegister();
    bool wallAndTaskTab();
    bool exchangeAndCashOut();
    bool userTabAndRecords();
    bool moreTabScreens();

    // Waits for the state; on time-out notes the step as failed.
    bool waitFor(const std::function<bool()>& state, const QString& step);
    // Saves the window as <name>.png once the tips on screen have gone.
    bool snap(const QString& name);
    void back(NavigationController* navigation);
    ViewController* presented() const;

    AppHarness m_harness;
    ExchangeStage m_stage{m_harness};
    HubDriver m_hub{m_harness};
    MoreStage m_more{m_harness};
    QDir m_output;
    QString m_error;
};
