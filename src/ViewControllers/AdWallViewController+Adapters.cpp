// The networks' libraries as the hub sets them up (once, when it is created) and opens their
// walls. Networks 1, 4, 5, 13 and 16 are set up by the launch (AppDelegate+OfferWalls.cpp).
//
// A network whose key fields are missing stays unconfigured for the process. Its opener then
// still calls a library that lives in shared objects of its own (it answers as it sees fit),
// and does nothing where the hub would have had to make the library's object.
#include "ViewControllers/AdWallViewController.h"

#include "General/AppCore.h"
#include "General/NetworkTable.h"
#include "Platform/OfferWall/AnWo.h"
#include "Platform/OfferWall/ChuKong.h"
#include "Platform/OfferWall/Cocoa.h"
#include "Platform/OfferWall/Jupeng.h"
#include "Platform/OfferWall/Jusha.h"
#include "Platform/OfferWall/WapsConnect.h"
#include "Platform/OfferWall/Youmi.h"
#include "Platform/OfferWall/ZhiMen.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/UI/Window.h"

#include <QRandomGenerator>

namespace {

// Key field k of network n: never null, empty when the configuration has none.
QString keyField(int network, int field)
{
    return AppCore::startQueryAdKey(network, field);
}

bool isPresent(const QString& field)
{
    return !field.isEmpty();
}

// Network 4's host view starts below the status bar from system 7 on.
constexpr double kStatusBarSystemVersion = 7.0;
constexpr int kStatusBarHeight = 20;

constexpr double kChuKongWallScale = 0.9;

} // namespace

// ---- set-up ----------------------------------------------------------------------------------

void AdWallViewController::setUpOfferWalls()
{
    const QString id = AppCore::uniqueDeviceIdentifier();
    setUpDomen(id);
    setUpLimei(id);
    setUpAipudl(id);
    setUpWaps(id);
    setUpCocoa(id);
    setUpJupeng(id);
    setUpDianLe(id);
    setUpMoPan(id);
    setUpChuKong(id);
    setUpAnWo(id);
    setUpAiDeSq(id);
    setUpGuoMen(id);
    setUpZhiMen(id);
    setUpQumi(id);
    setUpYingyan(id);
    setUpJuhe(id);
    setUpJusha(id);
    setUpJuzhang(id);
}

void AdWallViewController::setUpDomen(const QString& id)
{
    const QString publisherId = keyField(Network::Domen, 0);
    if (!isPresent(publisherId))
        return;
    m_offerWallManager = new DomenOfferWallManager(publisherId, id, this);
    m_offerWallManager->setDelegate(this);
    m_offerWallManager->setDisableStoreKit(true);
}

void AdWallViewController::setUpLimei(const QString& id)
{
    const QString adUnitId = keyField(Network::Limei, 0);
    if (!isPresent(adUnitId))
        return;
    ViewController* host = hostScreen(m_liMeiAdWallController);
    m_liMeiAdWall = new LimeiAdWall(adUnitId, LimeiAdWall::kAdTypeOfferWall, host,
                                    QVariantMap{{LimeiAdWall::kUserInfoAccountNameKey, id}}, this);
    m_liMeiAdWall->setDelegate(this);
    m_isLiMeiLoading = false;
}

void AdWallViewController::setUpAipudl(const QString& id)
{
    const QString siteKey = keyField(Network::Aipudl, 2);
    if (!isPresent(siteKey))
        return;
    m_powerWallViewController = AipudlPowerWall::setUpWithSiteId(keyField(Network::Aipudl, 0), siteKey,
                                                                 keyField(Network::Aipudl, 1), id, false, this);
}

void AdWallViewController::setUpWaps(const QString& id)
{
    const QString appId = keyField(Network::Waps, 0);
    if (!isPresent(appId))
        return;
    WapsConnect::getConnect(appId);
    WapsConnect::setUserId(id);
    // With the hub as context, a notification posted off the main thread is queued to it.
    connect(WapsConnect::shared(), &WapsConnect::pointsUpdated, this, &AdWallViewController::onUpdatePoints);
}

void AdWallViewController::setUpCocoa(const QString& id)
{
    const QString platformId = keyField(Network::Cocoa, 0);
    if (!isPresent(platformId))
        return;
    CocoaPlatform::defaultPlatform()->setPlatformId(platformId);
    CocoaPlatform::defaultPlatform()->setUserInfo(id);
}

void AdWallViewController::setUpJupeng(const QString& id)
{
    const QString appId = keyField(Network::Jupeng, 0);
    const QString appSecret = keyField(Network::Jupeng, 1);
    if (!isPresent(appId) || !isPresent(appSecret))
        return;
    JupengAd::startWithAppId(appId, appSecret);
    JupengOfferWall::setServerUserId(id);
}

void AdWallViewController::setUpDianLe(const QString& id)
{
    const QString appId = keyField(Network::DianLe, 0);
    if (!isPresent(appId))
        return;
    DianLeOfferWall::requestOnlineWithAppId(appId, id);
    DianLeOfferWall::setDelegate(this);
}

void AdWallViewController::setUpMoPan(const QString& id)
{
    const QString appId = keyField(Network::MoPan, 0);
    const QString appSecret = keyField(Network::MoPan, 1);
    if (!isPresent(appId) || !isPresent(appSecret))
        return;
    m_moPanWall = new MoPanAdWall(appId, appSecret, this);
    m_moPanWall->setDelegate(this);
    m_moPanWall->setRootViewController(this);
    m_moPanWall->setCustomUserId(id);
}

// The start call and the wall zone's load have separate conditions: the zone may load for a
// placement although the library was never started.
void AdWallViewController::setUpChuKong(const QString& id)
{
    const QString appKey = keyField(Network::ChuKong, 0);
    if (isPresent(appKey)) {
        ChuKongAd::startWithAppKey(appKey);
        ChuKongAd::setUserInfo(id);
    }
    const QString placementId = keyField(Network::ChuKong, 1);
    if (isPresent(placementId)) {
        const ChuKongAdRequest request(placementId);
        ChuKongWallZone::shared()->setLoadFinishedCallback([](ChuKongWallZone*, bool) {});
        ChuKongWallZone::shared()->loadWithRequest(request);
    }
}

void AdWallViewController::setUpAnWo(const QString& id)
{
    if (!isPresent(keyField(Network::AnWo, 0)))
        return;
    AnWoOfferWall::setKeywords({id});
    AnWoOfferWall::registerResponseEvents(AnWoOfferWall::WallPresented, this, [this] { anWoWallPresented(); });
    AnWoOfferWall::registerResponseEvents(AnWoOfferWall::WallDismissed, this, [this] { anWoWallDismissed(); });
    AnWoOfferWall::registerResponseEvents(AnWoOfferWall::PointsOperationFinished, this,
                                          [this] { anWoPointsOperationFinished(); });
    AnWoOfferWall::registerResponseEvents(AnWoOfferWall::PointsRefreshed, this, [this] { anWoPointsRefreshed(); });
    AnWoOfferWall::registerResponseEvents(AnWoOfferWall::WallFailed, this, [this] { anWoWallFailed(); });
}

void AdWallViewController::setUpAiDeSq(const QString& id)
{
    const QString publisherId = keyField(Network::AiDeSq, 0);
    if (!isPresent(publisherId))
        return;
    m_owViewController = new AiDeSqOfferWallController(publisherId, id, this);
    m_owViewController->setDisableStoreKit(true);
    m_owViewController->setDelegate(this);
}

void AdWallViewController::setUpGuoMen(const QString& id)
{
    const QString wallId = keyField(Network::GuoMen, 0);
    if (!isPresent(wallId))
        return;
    m_guoMenWall = new GuoMenWallController(wallId, this);
    m_guoMenWall->setDelegate(this);
    m_guoMenWall->setUpdateTime(30.0);
    m_guoMenWall->setStatusBarHidden(false);
    m_guoMenWall->setOtherId(id);
}

void AdWallViewController::setUpZhiMen(const QString& id)
{
    const QString appId = keyField(Network::ZhiMen, 0);
    if (!isPresent(appId))
        return;
    ZhiMenAd::startWithAppId(appId, id);
    // Enabling asks the network for the points; the answer is posted later, once observed.
    ZhiMenAd::enable();
    connect(ZhiMenAd::shared(), &ZhiMenAd::pointsUpdated, this, &AdWallViewController::onZhiMenPointsUpdated);
}

void AdWallViewController::setUpQumi(const QString& id)
{
    const QString appId = keyField(Network::Qumi, 0);
    const QString secretKey = keyField(Network::Qumi, 1);
    if (!isPresent(appId) || !isPresent(secretKey))
        return;
    QumiConnect::startWithAppId(appId, secretKey, QString());
    m_qumiViewController = new QumiOfferWall(id, this);
    m_qumiViewController->setDelegate(this);
    m_qumiViewController->setRootViewController(this);
    m_qumiViewController->setHiddenStatusBar(false);
    m_qumiViewController->setAutoGetPoints(true);
}

void AdWallViewController::setUpYingyan(const QString& id)
{
    const QString appId = keyField(Network::Yingyan, 0);
    if (!isPresent(appId))
        return;
    m_yingYanWall = new YingyanWallController(appId, id, this, this);
    m_yingYanWall->setDelegate(this);
}

void AdWallViewController::setUpJuhe(const QString& id)
{
    const QString appId = keyField(Network::Juhe, 0);
    const QString secretKey = keyField(Network::Juhe, 1);
    if (!isPresent(appId) || !isPresent(secretKey))
        return;
    m_rtbAdWall = new JuheRtbAdWall(appId, secretKey, this, this);
    m_rtbAdWall->setDeveloperUserId(id);
}

// Key field 0 is the network's user id and may be empty.
void AdWallViewController::setUpJusha(const QString& id)
{
    const QString appId = keyField(Network::Jusha, 1);
    const QString appKey = keyField(Network::Jusha, 2);
    if (!isPresent(appId) || !isPresent(appKey))
        return;
    // This library posts on whatever thread reports; with the hub as context the report is
    // queued to the main thread, so it never interleaves with the server's balances.
    connect(JushaOfferWall::shared(), &JushaOfferWall::pointsReceived, this, &AdWallViewController::jushaPointsGetted);
    JushaOfferWall::loadWithAppId(appId, id, QStringLiteral("Data"), keyField(Network::Jusha, 0), appKey);
}

void AdWallViewController::setUpJuzhang(const QString& id)
{
    const QString appKey = keyField(Network::Juzhang, 0);
    if (!isPresent(appKey))
        return;
    m_juzhOfferWallManager = new JuzhangOfferWallManager(appKey, id, this);
}

// Only at the end of the process: the hub lives as long as the process.
void AdWallViewController::tearDownOfferWalls()
{
    ChuKongWallZone::shared()->setLoadFinishedCallback({});
    ChuKongWallZone::shared()->close();
    AnWoOfferWall::unregisterResponseEvents(AnWoOfferWall::WallPresented | AnWoOfferWall::WallDismissed
                                            | AnWoOfferWall::PointsRefreshed | AnWoOfferWall::PointsOperationFinished
                                            | AnWoOfferWall::WallFailed);
    disconnect(WapsConnect::shared(), nullptr, this, nullptr);
    disconnect(ZhiMenAd::shared(), nullptr, this, nullptr);
    disconnect(JushaOfferWall::shared(), nullptr, this, nullptr);

    // Libraries whose objects the hub made lose it as their delegate before they go; the
    // others hold the hub through a guarded reference.
    if (m_offerWallManager)
        m_offerWallManager->setDelegate(nullptr);
    if (m_liMeiAdWall)
        m_liMeiAdWall->setDelegate(nullptr);
    if (m_moPanWall)
        m_moPanWall->setDelegate(nullptr);
    if (m_owViewController)
        m_owViewController->setDelegate(nullptr);
    if (m_guoMenWall)
        m_guoMenWall->setDelegate(nullptr);
    if (m_qumiViewController)
        m_qumiViewController->setDelegate(nullptr);
    if (m_yingYanWall)
        m_yingYanWall->setDelegate(nullptr);
    delete m_offerWallManager.data();
    delete m_liMeiAdWall.data();
    delete m_moPanWall.data();
    delete m_owViewController.data();
    delete m_guoMenWall.data();
    delete m_qumiViewController.data();
    delete m_yingYanWall.data();
    delete m_rtbAdWall.data();
    delete m_juzhOfferWallManager.data();
    // A host view taken down after its wall closed belongs to nobody else.
    if (m_dianruAdWall && !m_dianruAdWall->parentWidget())
        delete m_dianruAdWall.data();
}

// ---- openers ---------------------------------------------------------------------------------

const QHash<QString, AdWallViewController::Opener>& AdWallViewController::openers()
{
    static const QHash<QString, Opener> table{
        {QStringLiteral("showGetAdPointA"), &AdWallViewController::showGetAdPointA},
        {QStringLiteral("showGetAdPointB"), &AdWallViewController::showGetAdPointB},
        {QStringLiteral("showGetAdPointC"), &AdWallViewController::showGetAdPointC},
        {QStringLiteral("showGetAdPointD"), &AdWallViewController::showGetAdPointD},
        {QStringLiteral("showGetAdPointE"), &AdWallViewController::showGetAdPointE},
        {QStringLiteral("showGetAdPointF"), &AdWallViewController::showGetAdPointF},
        {QStringLiteral("showGetAdPointG"), &AdWallViewController::showGetAdPointG},
        {QStringLiteral("showGetAdPointH"), &AdWallViewController::showGetAdPointH},
        {QStringLiteral("showGetAdPointI"), &AdWallViewController::showGetAdPointI},
        {QStringLiteral("showGetAdPointJ"), &AdWallViewController::showGetAdPointJ},
        {QStringLiteral("showGetAdPointK"), &AdWallViewController::showGetAdPointK},
        {QStringLiteral("showGetAdPointL"), &AdWallViewController::showGetAdPointL},
        {QStringLiteral("showGetAdPointM"), &AdWallViewController::showGetAdPointM},
        {QStringLiteral("showGetAdPointN"), &AdWallViewController::showGetAdPointN},
        {QStringLiteral("showGetAdPointO"), &AdWallViewController::showGetAdPointO},
        {QStringLiteral("showGetAdPointP"), &AdWallViewController::showGetAdPointP},
        {QStringLiteral("showGetAdPointQ"), &AdWallViewController::showGetAdPointQ},
        {QStringLiteral("showGetAdPointR"), &AdWallViewController::showGetAdPointR},
        {QStringLiteral("showGetAdPointS"), &AdWallViewController::showGetAdPointS},
        {QStringLiteral("showGetAdPointT"), &AdWallViewController::showGetAdPointT},
        {QStringLiteral("showGetAdPointU"), &AdWallViewController::showGetAdPointU},
        {QStringLiteral("showGetAdPointV"), &AdWallViewController::showGetAdPointV},
        {QStringLiteral("showGetAdPointW"), &AdWallViewController::showGetAdPointW},
    };
    return table;
}

void AdWallViewController::showGetAdPointA()
{
    YoumiWall::showOffers(true, [] {}, [] {});
}

void AdWallViewController::showGetAdPointB()
{
    if (m_offerWallManager)
        m_offerWallManager->presentOfferWall(this, 1);
}

// The wall arrives later as a view (limeiAdWallDidReceiveAdWall); until the library answers,
// further taps do nothing.
void AdWallViewController::showGetAdPointC()
{
    if (m_isLiMeiLoading)
        return;
    m_isLiMeiLoading = true;
    if (m_liMeiAdWall)
        m_liMeiAdWall->loadAdWall();
}

// The library fills a host view inside the host screen, which is presented once the library
// says the wall is ready (dianruAdWallReady); until it answers, further taps do nothing.
void AdWallViewController::showGetAdPointD()
{
    if (m_isDianruLoading)
        return;
    ViewController* host = hostScreen(m_dianruAdWallController);
    m_isDianruLoading = true;

    QWidget* hostScreenView = host->view();
    const int top = DeviceFacts::systemVersionNumber() >= kStatusBarSystemVersion ? kStatusBarHeight : 0;
    if (m_dianruAdWall && !m_dianruAdWall->parentWidget())
        m_dianruAdWall->deleteLater();
    m_dianruAdWall = new QWidget(hostScreenView);
    m_dianruAdWall->setGeometry(0, top, hostScreenView->width(), hostScreenView->height() - top);
    m_dianruAdWall->show();
    DianruAdWall::showAdWall(true, m_dianruAdWall, this);
}

void AdWallViewController::showGetAdPointE()
{
    auto* wall = new YijifenOfferWallViewController;
    wall->setDelegate(this);
    presentViewController(wall, true);
}

void AdWallViewController::showGetAdPointF()
{
    AipudlPowerWall::showFromViewController(this, keyField(Network::Aipudl, 0), keyField(Network::Aipudl, 2),
                                            keyField(Network::Aipudl, 1), AppCore::uniqueDeviceIdentifier(), false);
}

void AdWallViewController::showGetAdPointG()
{
    WapsConnect::showList(this);
}

void AdWallViewController::showGetAdPointH()
{
    CocoaPlatform::defaultPlatform()->presentOfferWall(this);
}

void AdWallViewController::showGetAdPointI()
{
    JupengOfferWall::showOfferWall(this, [] {}, [] {});
}

void AdWallViewController::showGetAdPointJ()
{
    DianLeOfferWall::showOfferWall(this);
}

void AdWallViewController::showGetAdPointK()
{
    if (m_moPanWall)
        m_moPanWall->showAppOffers();
}

void AdWallViewController::showGetAdPointL()
{
    ChuKongWallZone::shared()->showWithScale(kChuKongWallScale);
}

void AdWallViewController::showGetAdPointM()
{
    MiDi::showAppOffers(this, this);
}

void AdWallViewController::showGetAdPointN()
{
    const QString publisherId = keyField(Network::AnWo, 0);
    if (isPresent(publisherId))
        AnWoOfferWall::presentOfferWall(publisherId, this);
}

void AdWallViewController::showGetAdPointO()
{
    if (m_owViewController)
        m_owViewController->presentOfferWall(this);
}

void AdWallViewController::showGetAdPointP()
{
    auto* wall = new XingYunOfferWallViewController;
    wall->setDelegate(this);
    presentViewController(wall, true);
}

void AdWallViewController::showGetAdPointQ()
{
    if (m_guoMenWall)
        m_guoMenWall->pushWall(true, false);
}

void AdWallViewController::showGetAdPointR()
{
    if (isPresent(keyField(Network::ZhiMen, 0)))
        ZhiMenAd::showOfferWall(this, true);
}

void AdWallViewController::showGetAdPointS()
{
    if (m_qumiViewController)
        m_qumiViewController->presentQumiOfferWall();
}

// The wall is shown once the library reports it prepared (yingyanWallDidChangeStatus).
void AdWallViewController::showGetAdPointT()
{
    if (m_yingYanWall)
        m_yingYanWall->prepareWall();
}

void AdWallViewController::showGetAdPointU()
{
    if (!m_rtbAdWall)
        return;
    m_rtbAdWall->setColorScheme(static_cast<int>(QRandomGenerator::global()->generate() % JuheRtbAdWall::kColorSchemeCount));
    m_rtbAdWall->showWithNavigationController(navigationController());
}

void AdWallViewController::showGetAdPointV()
{
    JushaOfferWall::showOfferWall(true, [] {}, [] {});
}

void AdWallViewController::showGetAdPointW()
{
    if (m_juzhOfferWallManager)
        m_juzhOfferWallManager->openOfferWall();
}

// ---- host screens ----------------------------------------------------------------------------

// A plain screen as large as the window. Held through a guarded pointer: once dismissed, its
// presenter deletes it, and the next opening makes a new one.
ViewController* AdWallViewController::hostScreen(QPointer<ViewController>& screen)
{
    if (!screen) {
        screen = new ViewController(this);
        const Window* shownIn = window();
        screen->view()->resize(shownIn ? shownIn->size() : Window::mainScreenBounds().size());
    }
    return screen;
}
