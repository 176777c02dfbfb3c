// The launch: configuration, login start, libraries, window and root screens, in this order.
#include "AppDelegate.h"

#include "General/GlobalClass.h"
#include "General/GlobalFlags.h"
#include "General/JsonValues.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/UI/SystemFont.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"
#include "ViewControllers/AdWallViewController.h"
#include "ViewControllers/ExchangeViewController.h"
#include "ViewControllers/ModalPresentation.h"
#include "ViewControllers/MoreViewController.h"
#include "ViewControllers/UserLoginViewController.h"
#include "ViewControllers/UserViewController.h"

#include <QColor>

// The steps depend on each other in this order: the user info must exist before the first
// configuration query stores the server URL in it. The offer-wall libraries start after that query
// because their keys come from the ad-key table it fills. The window must exist before root
// screens are built. The login screen needs a root screen to present over.
bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& /*launchOptions*/)
{
    registerRemoteNotification();
    Application::sharedApplication()->setApplicationIconBadgeNumber(0);

    // The saved login is restored only when the user info is created here; an existing object
    // keeps its values.
    if (commonUserInfo() == nullptr) {
        setCommonUserInfo(ResultInfoClass::initWithCommon());
        restoreSavedLogin();
    }

    QString serverUrl;
    // Blocks until the first configuration answer arrives. serverUrl stays null when no success
    // answer came or when the answer's URL fails isUsableServerUrl.
    g_isAdEnable = queryAdKeyEnable(&serverUrl);
    commonUserInfo()->setCommon_userServerUrl(serverUrl);

    // g_isExchangeVer is raised only by a first answer whose "isUseServer" is "1". Without it, no
    // second query runs and the user is marked online without asking the server.
    if (g_isExchangeVer) {
        startSynchronousQueryAppInfo();
    } else {
        commonUserInfo()->setCommon_userIsOnlineStatus(true);
    }
    const QString deviceIdentifier = uniqueDeviceIdentifier();
    startLaunchOfferWalls(deviceIdentifier);

    m_window = new Window(Window::mainScreenBounds());
    m_window->setBackgroundColor(Qt::white);
    // When this check fails the window gets no root screen, so presentLoginScreen below returns
    // without showing anything.
    if (checkPointAvailed()) {
        buildRootScreens();
    }
    m_window->makeKeyAndVisible();
    handWindowToOfferWall(sharedAppDelegate()->window());

    if (isNeedUserLogin()) {
        presentLoginScreen();
    }
    return true;
}

// The account and the password digest saved by the last successful login, each only when
// non-empty.
void AppDelegate::restoreSavedLogin()
{
    const QVariantMap saved = UserDefaults::standardUserDefaults().dictionaryForKey(QStringLiteral("AppUserInfo"));
    const QString account = saved.value(QStringLiteral("arg1")).toString();
    if (!account.isEmpty()) {
        commonUserInfo()->setCommon_userInfoAccount(account);
    }
    // The digest lives in the keychain; an older installation may have left it in "arg2",
    // which is still read but never written.
    QString digest;
    // The keychain value is preferred; "arg2" is consulted only when the keychain gives nothing or
    // empty text.
    if (const auto kept = GlobalClass::getItemFromKeyChainWithIdentifier(savedPasswordItemIdentifier())) {
        digest = QString::fromUtf8(*kept);
    }
    if (digest.isEmpty()) {
        digest = saved.value(QStringLiteral("arg2")).toString();
    }
    if (!digest.isEmpty()) {
        commonUserInfo()->setCommon_userInfoPassword(digest);
    }
    // Runs even when nothing was restored, passing whatever the user info already holds.
    rememberSavedLogin(commonUserInfo()->common_userInfoAccount(), commonUserInfo()->common_userInfoPassword());
}

void AppDelegate::buildRootScreens()
{
    m_adVC = new AdWallViewController();
    // The exchange build gets four tabs with the hub first; otherwise the hub alone, in one
    // navigation controller, is the root.
    if (g_isExchangeVer) {
        auto* tabs = new TabBarController();
        tabs->setViewControllers({
            new NavigationController(m_adVC),
            new NavigationController(new ExchangeViewController()),
            new NavigationController(new UserViewController()),
            new NavigationController(new MoreViewController()),
        });
        m_window->setRootViewController(tabs);
    } else {
        m_window->setRootViewController(new NavigationController(m_adVC));
    }
}

void AppDelegate::presentLoginScreen()
{
    if (m_window->rootViewController() == nullptr) {
        return; // the service is unavailable: there is nothing to present over
    }
    auto* login = new UserLoginViewController();
    login->setDelegate(this);
    auto* navigation = new NavigationController(login);
    const QColor barColour(246, 246, 246);
    NavigationBar* bar = navigation->navigationBar();
    // Older systems style the bar through the tint colour plus black title attributes in an
    // 18-point system font.
    if (DeviceFacts::systemVersionNumber() >= 7.0) {
        bar->setBarTintColor(barColour); // and nothing else
    } else {
        bar->setTintColor(barColour);
        const QFont titleFont = SystemFont::ofSize(18);
        bar->setTitleTextAttributes({Qt::black, Qt::black, QPoint(0, 0), titleFont});
    }
    ModalPresentation::doModalSuperVC(m_window->rootViewController(), navigation, true);
}
