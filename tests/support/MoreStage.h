#pragma once

#include "support/TabStage.h"

#include <QByteArray>
#include <QJsonObject>

class MoreViewController;
class NavigationController;
class TableView;
class ViewController;

// The launched application with the user system on, driven on its More tab and the screens
// that the tab opens, as a user drives them: tabs, rows and buttons are clicked.
class MoreStage : public TabStage
{
public:
    using TabStage::TabStage;

    // Launches with the user system on (and the configuration's extra keys); the device logs in
    // by itself, and the upgrade check after that login gets `versionAfterLogin`. Returns once
    // that check has been asked, with the More tab selected. False when the launch did not get
    // that far.
    bool launch(const QByteArray& versionAfterLogin = QByteArrayLiteral(R"({"status":"0"})"),
                const QJsonObject& configuration = {});

    NavigationController* moreNavigation() const;
    MoreViewController* more() const;
    TableView* table() const;
    ViewController* topScreen() const;
    template <class Screen>
    Screen* top() const
    {
        return qobject_cast<Screen*>(topScreen());
    }

    void clickRow(int row) const;
    // Pushes a screen on the More tab, tab bar hidden, as its rows do.
    void push(ViewController* screen) const;
    // The navigation bar's back button, and its right button.
    void goBack() const;
    void clickRightBarButton() const;
};
