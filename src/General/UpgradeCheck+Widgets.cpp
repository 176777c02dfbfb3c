// The upgrade alert and the opening of its link.
#include "General/UpgradeCheck.h"

#include "General/Localized.h"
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
        m_check.answerAlert(alert->tag(), buttonIndex);
    }

private:
    const UpgradeCheck m_check;
};

} // namespace

AlertView* UpgradeCheck::showAlert(QObject* delegate) const
{
    AlertView* alert = nullptr;
    if (m_isForceNeed) {
        alert = new AlertView(QString(), alertMessage(), delegate, localized("立即更新"));
    } else {
        alert = new AlertView(QString(), alertMessage(), delegate, localized("稍后再说"), {localized("立即更新")});
    }
    alert->setTag(alertTag());
    alert->show();
    return alert;
}

AlertView* UpgradeCheck::showSelfAnsweredAlert() const
{
    auto* answer = new UpgradeAlertAnswer(*this);
    AlertView* alert = showAlert(answer);
    answer->setParent(alert);
    return alert;
}

void UpgradeCheck::answerAlert(int tag, int buttonIndex) const
{
    if (openLinkForAnswer(tag, buttonIndex))
        Application::sharedApplication()->terminateWithStatus(0);
}

bool UpgradeCheck::openLinkForAnswer(int tag, int buttonIndex) const
{
    if (tag == kOptionalAlertTag && buttonIndex != 1) {
        return false;
    }
    if ((tag != kOptionalAlertTag && tag != kForcedAlertTag) || m_strUpgradeUrl.isEmpty()) {
        return false;
    }
    const QUrl url = QUrl::fromEncoded(escapedLink(), QUrl::StrictMode);
    if (!UrlOpener::canOpenURL(url)) {
        return false;
    }
    // A link the desktop failed to take was not handed over: the program goes on.
    return UrlOpener::openURL(url) && tag == kForcedAlertTag;
}
