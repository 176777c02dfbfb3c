// The upgrade alert and the opening of its link.
#include "General/UpgradeCheck.h"

#include "General/Localized.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/UrlOpener.h"

#include <QUrl>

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
    UrlOpener::openURL(url);
    return tag == kForcedAlertTag;
}
