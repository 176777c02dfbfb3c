#include "View/UpgradeAlert.h"

#include "General/Localized.h"
#include "General/UpgradeCheck.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/UrlOpener.h"

#include <QUrl>

namespace {

// Answers one alert with the state it was shown for; a child of the alert, so it goes with it.
class UpgradeAlertAnswer : public QObject, public AlertViewDelegate
{
public:
    explicit UpgradeAlertAnswer(const UpgradeCheck& check)
        : m_check(check)
    {
    }

    void willDismissWithButtonIndex(AlertView* alert, int buttonIndex) override
    {
        UpgradeAlert::answer(m_check, alert->tag(), buttonIndex);
    }

private:
    const UpgradeCheck m_check;
};

// True when the link of a forced upgrade was opened.
bool openLinkForAnswer(const UpgradeCheck& check, int tag, int buttonIndex)
{
    if (tag == UpgradeCheck::kOptionalAlertTag && buttonIndex != 1) {
        return false;
    }
    if ((tag != UpgradeCheck::kOptionalAlertTag && tag != UpgradeCheck::kForcedAlertTag)
        || check.strUpgradeUrl().isEmpty()) {
        return false;
    }
    const QUrl url = QUrl::fromEncoded(check.escapedLink(), QUrl::StrictMode);
    if (!UrlOpener::canOpenURL(url)) {
        return false;
    }
    // A link the desktop failed to take was not handed over: the program goes on.
    return UrlOpener::openURL(url) && tag == UpgradeCheck::kForcedAlertTag;
}

} // namespace

namespace UpgradeAlert {

AlertView* show(const UpgradeCheck& check, QObject* delegate)
{
    AlertView* alert = nullptr;
    if (check.isForceNeed()) {
        alert = new AlertView(QString(), check.alertMessage(), delegate, localized("立即更新"));
    } else {
        alert = new AlertView(QString(), check.alertMessage(), delegate, localized("稍后再说"), {localized("立即更新")});
    }
    alert->setTag(check.alertTag());
    alert->show();
    return alert;
}

AlertView* showSelfAnswered(const UpgradeCheck& check)
{
    auto* answer = new UpgradeAlertAnswer(check);
    AlertView* alert = show(check, answer);
    answer->setParent(alert);
    return alert;
}

void answer(const UpgradeCheck& check, int tag, int buttonIndex)
{
    if (openLinkForAnswer(check, tag, buttonIndex))
        Application::sharedApplication()->terminateWithStatus(0);
}

} // namespace UpgradeAlert
