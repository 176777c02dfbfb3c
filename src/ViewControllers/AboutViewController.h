#pragma once

#include "General/UpgradeCheck.h"
#include "Platform/System/HttpRequest.h"
#include "ViewControllers/BaseViewController.h"

#include <QByteArray>
#include <QPointer>

#include <memory>
#include <optional>

namespace Ui {
class AboutViewController;
}

// The About screen, pushed by the More tab: the application's name and version and a rights
// line from the build settings, the help page, and the upgrade check on demand.
//
// The check asks the app server under the busy overlay and reports every outcome: the upgrade
// alert for an offer, "当前已是最新版本" for an answer that offers nothing, and a network tip when
// no answer came. It keeps an upgrade state of its own for the life of the screen (the one of
// the check after login is not touched). The screen can be left while a check runs: an offer
// that arrives then is still shown, and its alert answers by itself.
class AboutViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit AboutViewController(QObject* parent = nullptr);
    ~AboutViewController() override;

    // This screen's upgrade state: flags raised by its answers, the last offer's link and tip.
    const UpgradeCheck& upgradeCheck() const { return *m_upgradeCheck; }

public slots:
    void helpInfoAction();
    void checkVersionAction();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // On the busy overlay's worker: the one request; the answer's bytes, nothing without one.
    static std::optional<QByteArray> checkVersionInfo(const HttpRequestPtr& request);
    // Main thread, also after the screen has gone: the offer's alert, or the screen's tip.
    static void checkVersionResultOnMainUI(const QPointer<AboutViewController>& screen,
                                           const std::shared_ptr<UpgradeCheck>& check, const QString& currentVersion,
                                           const std::optional<QByteArray>& answer);

    std::unique_ptr<Ui::AboutViewController> ui;
    // Shared with a check under way, which may end after the screen.
    std::shared_ptr<UpgradeCheck> m_upgradeCheck = std::make_shared<UpgradeCheck>();
};
