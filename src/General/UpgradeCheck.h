#pragma once

#include <QByteArray>
#include <QString>

// What a version answer offers, and the state that later answers build on: "UpgradeForce" and
// "UpgradeOnline" stay raised once an answer with status "1" carried them. The check after
// login keeps one for the process; the About screen keeps its own. The alert that shows an offer
// is UpgradeAlert's, on the widget side.
class UpgradeCheck
{
public:
    static constexpr int kForcedAlertTag = 1000;
    static constexpr int kOptionalAlertTag = 1001;

    // Reads a "queryAppVersionInfo" answer. True when an upgrade is offered: "AppVersion" and
    // "UpgradeUrl" are non-empty and the version differs, as text, from the current one. The
    // offer's link and tip are then kept.
    bool evaluateAnswer(const QByteArray& data, const QString& currentVersion);

    bool isForceNeed() const { return m_isForceNeed; }
    bool isOnlineInstall() const { return m_isOnlineInstall; }
    QString strUpgradeUrl() const { return m_strUpgradeUrl; }
    QString strUpgradeTip() const { return m_strUpgradeTip; }

    // The alert's message and tag for the current offer.
    QString alertMessage() const;
    int alertTag() const { return m_isForceNeed ? kForcedAlertTag : kOptionalAlertTag; }

    // The link to open: the manifest install of the offer's link forced onto https, or the
    // link itself, forced onto http unless it is https; percent-escaped as UTF-8.
    QByteArray escapedLink() const;

private:
    bool m_isForceNeed = false;
    bool m_isOnlineInstall = false;
    QString m_strUpgradeUrl;
    QString m_strUpgradeTip;
};
