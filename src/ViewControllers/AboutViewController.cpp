/*
 * Builds the About screen from its form. It styles the help and update rows, fills in the title
 * and rights line from the settings, and wires up both rows. The update row starts one version
 * request on the busy overlay's worker and receives the bytes, or nothing on failure, on the main
 * thread through the application object. There the answer is weighed against the screen's shared
 * upgrade state. That last step holds the screen only through a QPointer, so it also runs after
 * the screen has gone.
 */
#include "ViewControllers/AboutViewController.h"

#include "General/AppCore.h"
#include "General/Localized.h"
#include "General/NetWork.h"
#include "View/LoadingView.h"
#include "View/ReachabilityGate.h"
#include "View/UpgradeAlert.h"
#include "ViewControllers/HelpInfoViewController.h"

#include "ui_AboutViewController.h"

namespace {

constexpr double kTipSeconds = 1.0;

// Without an application core, the build's own settings are used.
AppSettings currentSettings()
{
    const AppCore* app = AppCore::shared();
    return app ? app->settings() : AppSettings::fromBuild();
}

} // namespace

AboutViewController::AboutViewController(QObject* parent)
    : BaseViewController(parent)
{
    navigationItem()->setTitle(localized("关于"));
}

AboutViewController::~AboutViewController() = default;

void AboutViewController::loadView()
{
    loadViewFromUi(ui);
}

void AboutViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setStyleSheet(QStringLiteral(
        "#helpCell, #updateCell { text-align: left; padding-left: 15px; font-size: 16px; color: black;"
        " background: white; border: none; border-top: 1px solid rgb(217, 217, 217);"
        " border-bottom: 1px solid rgb(217, 217, 217); }"
        "#helpCell:pressed, #updateCell:pressed { background: rgb(217, 217, 217); }"
        "#helpCellIndicator, #updateCellIndicator { color: #aaaaaa; font-size: 22px; background: transparent; border: none; }"));
    // The indicators let clicks through, so tapping an arrow presses the row beneath it.
    for (QWidget* indicator : {ui->helpCellIndicator, ui->updateCellIndicator})
        indicator->setAttribute(Qt::WA_TransparentForMouseEvents);

    const AppSettings settings = currentSettings();
    // Name and short version are joined with no separator.
    ui->titleLabel->setText(settings.displayName + settings.shortVersion);
    ui->versionLabel->setText(QStringLiteral("@%1 版权所有").arg(settings.displayName));

    connect(ui->helpCell, &QPushButton::clicked, this, &AboutViewController::helpInfoAction);
    connect(ui->updateCell, &QPushButton::clicked, this, &AboutViewController::checkVersionAction);
}

void AboutViewController::helpInfoAction()
{
    HelpInfoViewController::pushServerPage(navigationController(), localized("使用帮助"), QStringLiteral("/about.php"));
}

void AboutViewController::checkVersionAction()
{
    const AppCore* app = AppCore::shared();
    // Without a core nothing happens and no tip is shown. When the network is unreachable, the
    // gate shows its tip and nothing is sent.
    if (!app || !ReachabilityGate::isReachableWithShowView(view()))
        return;
    // The request is built here on the main thread; the worker only runs it.
    const HttpRequestPtr request = NetWork::queryAppVersionInfoWithPostData(app->versionInfoPostData());
    // The answer goes to the application object, which outlives the screen: an offer that
    // arrives after the user has left still gets its alert.
    LoadingView::showLoadingOnView(
        view(), localized("正在检测中"), [request] { return checkVersionInfo(request); }, AppCore::shared(),
        [screen = QPointer<AboutViewController>(this), check = m_upgradeCheck,
         version = app->settings().shortVersion](const std::optional<QByteArray>& answer) {
            // Runs only while the application object lives. The copied shared pointer keeps the
            // upgrade state alive, and screen becomes null once the screen is destroyed.
            checkVersionResultOnMainUI(screen, check, version, answer);
        });
}

std::optional<QByteArray> AboutViewController::checkVersionInfo(const HttpRequestPtr& request)
{
    // Blocks the worker until the request ends; a failed request yields no bytes.
    request->startSynchronous();
    if (request->failed())
        return std::nullopt;
    return request->responseData();
}

void AboutViewController::checkVersionResultOnMainUI(const QPointer<AboutViewController>& screen,
                                                     const std::shared_ptr<UpgradeCheck>& check,
                                                     const QString& currentVersion,
                                                     const std::optional<QByteArray>& answer)
{
    // An offer gets its self-answered alert whether or not the screen still exists.
    if (answer && check->evaluateAnswer(*answer, currentVersion)) {
        UpgradeAlert::showSelfAnswered(*check);
        return;
    }
    // Tips need the screen's view, so with the screen gone they are skipped.
    if (!screen)
        return;
    // An answer that offers nothing gets the up-to-date tip; no answer at all gets the
    // server-or-network tip.
    const QString tip = answer ? localized("当前已是最新版本") : localized("服务器未开启或网络有问题");
    LoadingView::showTipMsgOnView(screen->view(), tip, kTipSeconds);
}

#include "moc_AboutViewController.cpp"
