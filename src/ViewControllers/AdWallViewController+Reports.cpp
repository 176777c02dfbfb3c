// What the libraries tell the hub: the balances that six of them report by themselves, the host
// screens of networks 3 and 4, and the alerts of networks 3, 5 and 6.
//
// The libraries promise the main thread except network 22's, but nothing here relies on it:
// a callback that arrives elsewhere is queued to the main thread, and a notification observed
// with the hub as context is queued by the connection. So the ledger is only ever changed on
// the main thread, where the server's answers change it too.
#include "ViewControllers/AdWallViewController.h"

#include "General/AppCore.h"
#include "General/IntegerValue.h"
#include "General/Localized.h"
#include "General/NetworkTable.h"
#include "Platform/OfferWall/AnWo.h"
#include "Platform/OfferWall/Jusha.h"
#include "Platform/OfferWall/WapsConnect.h"
#include "Platform/OfferWall/ZhiMen.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/UI/AlertView.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QThread>

namespace {

// Network 22's running count, the only balance kept on the device.
const QString kJushaSavedCountKey = QStringLiteral("jjjjj");

// The integer value of a reported text or number: leading blanks, sign and digits of a text;
// the integer part of a number; 0 for anything else. Saturates at the 32-bit limits.
std::int32_t integerOf(const QVariant& value)
{
    return IntegerValue::ofJson(QJsonValue::fromVariant(value));
}

} // namespace

bool AdWallViewController::handOffToMainThread(std::function<void()> call)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        return false;
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    return true;
}

void AdWallViewController::showNoticeAlert(const QString& message)
{
    auto* alert = new AlertView(QString(), message, nullptr, localized("我知道了"));
    alert->show();
}

void AdWallViewController::storeReportedBalance(int networkIndex, std::int32_t points)
{
    AppCore* app = AppCore::shared();
    if (!app)
        return;
    app->ledger().setReportedBalance(networkIndex, points);
    refreshPoint();
}

// ---- network 22: new points, added to the count kept on the device --------------------------

// The library reports only what was earned since its last report. The saved count replaces
// whatever the balance held (the server's figure included) before the new points are added.
void AdWallViewController::jushaPointsGetted(const OfferWallNotification& notification)
{
    if (handOffToMainThread([this, notification] { jushaPointsGetted(notification); }))
        return;
    AppCore* app = AppCore::shared();
    if (!app)
        return;
    jushaUpdateLocalScore(false);
    const std::int32_t freshPoints = integerOf(notification.userInfo.value(JushaOfferWall::kFreshPointsKey));
    if (!app->ledger().addReportedPoints(Network::Jusha, freshPoints))
        return;
    refreshPoint();
    jushaUpdateLocalScore(true);
}

void AdWallViewController::jushaUpdateLocalScore(bool save)
{
    AppCore* app = AppCore::shared();
    if (!app)
        return;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (save) {
        defaults.setString(kJushaSavedCountKey, QString::number(app->ledger().signedBalance(Network::Jusha)));
        defaults.synchronize();
    } else {
        app->ledger().setReportedBalance(Network::Jusha, IntegerValue::ofText(defaults.stringForKey(kJushaSavedCountKey)));
    }
}

// ---- networks 7, 14, 18 and 21: the balance itself --------------------------------------------

void AdWallViewController::onUpdatePoints(const OfferWallNotification& notification)
{
    if (handOffToMainThread([this, notification] { onUpdatePoints(notification); }))
        return;
    storeReportedBalance(Network::Waps, notification.object.value<WapsUserPoints>().getPointsValue());
}

void AdWallViewController::onZhiMenPointsUpdated(const OfferWallNotification& notification)
{
    if (handOffToMainThread([this, notification] { onZhiMenPointsUpdated(notification); }))
        return;
    storeReportedBalance(Network::ZhiMen, integerOf(notification.object.toMap().value(ZhiMenAd::kPointKey)));
}

void AdWallViewController::anWoPointsOperationFinished()
{
    takeAnWoPoints();
}

void AdWallViewController::anWoPointsRefreshed()
{
    takeAnWoPoints();
}

// A failed points operation (a non-zero error code) changes nothing. The library raises the
// events for operations of its own only: the hub never spends points through it.
void AdWallViewController::takeAnWoPoints()
{
    if (handOffToMainThread([this] { takeAnWoPoints(); }))
        return;
    if (AnWoOfferWall::latestErrorCode() == 0)
        storeReportedBalance(Network::AnWo, AnWoOfferWall::currentPoints());
}

bool AdWallViewController::juheRtbAdWallLogMode(JuheRtbAdWall* /*wall*/)
{
    return false;
}

bool AdWallViewController::juheRtbAdWallTestMode(JuheRtbAdWall* /*wall*/)
{
    return false;
}

void AdWallViewController::juheRtbAdWallDidReceiveScore(JuheRtbAdWall* wall, const JuheScore& score,
                                                        const QStringList& finishedTasks)
{
    if (handOffToMainThread([this, wall, score, finishedTasks] { juheRtbAdWallDidReceiveScore(wall, score, finishedTasks); }))
        return;
    storeReportedBalance(Network::Juhe, score.point()); // the finished tasks are not used
}

// ---- network 19: new points lead to a question about the account's points -------------------

void AdWallViewController::qumiDidReceiveNewPoints(QumiOfferWall* wall, int points)
{
    if (handOffToMainThread([this, wall, points] { qumiDidReceiveNewPoints(wall, points); }))
        return;
    if (!m_qumiViewController)
        return;
    if (points < 1)
        m_qumiViewController->checkPoints();
    else
        m_qumiViewController->awardPoints(points);
}

void AdWallViewController::qumiDidFailToFetchPoints(QumiOfferWall* wall, const OfferWallError& error)
{
    if (handOffToMainThread([this, wall, error] { qumiDidFailToFetchPoints(wall, error); }))
        return;
    if (m_qumiViewController)
        m_qumiViewController->checkPoints();
}

void AdWallViewController::qumiDidCheckPoints(QumiOfferWall* wall, int remainingPoints)
{
    if (handOffToMainThread([this, wall, remainingPoints] { qumiDidCheckPoints(wall, remainingPoints); }))
        return;
    storeReportedBalance(Network::Qumi, remainingPoints);
}

void AdWallViewController::qumiDidAwardPoints(QumiOfferWall* wall, int remainingPoints)
{
    if (handOffToMainThread([this, wall, remainingPoints] { qumiDidAwardPoints(wall, remainingPoints); }))
        return;
    storeReportedBalance(Network::Qumi, remainingPoints);
}

// ---- network 3: the wall view in its host screen ----------------------------------------------

void AdWallViewController::limeiAdWallDidReceiveAdWall(LimeiAdWall* wall, QWidget* wallView)
{
    const QPointer<QWidget> view(wallView);
    if (handOffToMainThread([this, wall, view] { limeiAdWallDidReceiveAdWall(wall, view); }))
        return;
    ViewController* host = hostScreen(m_liMeiAdWallController);
    if (wallView) {
        wallView->setParent(host->view());
        wallView->show();
        presentViewController(host, true);
    }
    m_isLiMeiLoading = false;
}

void AdWallViewController::limeiAdWallDidFailToLoad(LimeiAdWall* wall, const OfferWallError& error)
{
    if (handOffToMainThread([this, wall, error] { limeiAdWallDidFailToLoad(wall, error); }))
        return;
    showNoticeAlert(localized("数据请求失败"));
    m_isLiMeiLoading = false;
}

// The library takes the view back once it is out of the host screen.
void AdWallViewController::limeiAdWallDidDismiss(LimeiAdWall* wall, QWidget* wallView)
{
    const QPointer<QWidget> view(wallView);
    if (handOffToMainThread([this, wall, view] { limeiAdWallDidDismiss(wall, view); }))
        return;
    if (wallView) {
        wallView->hide();
        wallView->setParent(nullptr);
    }
    if (m_liMeiAdWallController)
        m_liMeiAdWallController->dismissViewControllerAnimated(true);
}

// ---- network 4: the host screen around the host view -----------------------------------------

void AdWallViewController::dianruAdWallNotAvailable()
{
    if (handOffToMainThread([this] { dianruAdWallNotAvailable(); }))
        return;
    m_isDianruLoading = false;
}

void AdWallViewController::dianruAdWallReady()
{
    if (handOffToMainThread([this] { dianruAdWallReady(); }))
        return;
    if (m_dianruAdWallController)
        presentViewController(m_dianruAdWallController, true);
    m_isDianruLoading = false;
}

void AdWallViewController::dianruAdWallClosed()
{
    if (handOffToMainThread([this] { dianruAdWallClosed(); }))
        return;
    if (m_dianruAdWall && m_dianruAdWall->parentWidget()) {
        m_dianruAdWall->hide();
        m_dianruAdWall->setParent(nullptr);
    }
    if (m_dianruAdWallController)
        m_dianruAdWallController->dismissViewControllerAnimated(true);
}

// ---- networks 5, 6 and 20 ----------------------------------------------------------------------

void AdWallViewController::yijifenOfferWallDidOpen(YijifenOfferWallViewController* wall, int status)
{
    if (handOffToMainThread([this, wall, status] { yijifenOfferWallDidOpen(wall, status); }))
        return;
    if (status != YijifenOfferWallViewController::kStatusOpened)
        showNoticeAlert(localized("获取数据失败"));
}

// A text means the list loaded; the library's error is shown as it describes itself.
void AdWallViewController::aipudlPowerWallListDidLoad(const QVariant& result)
{
    if (handOffToMainThread([this, result] { aipudlPowerWallListDidLoad(result); }))
        return;
    if (result.metaType() == QMetaType::fromType<AipudlError>())
        showNoticeAlert(result.value<AipudlError>().localizedDescription());
}

void AdWallViewController::yingyanWallDidChangeStatus(YingyanWallController* controller, bool ready,
                                                      const QString& message)
{
    const QPointer<YingyanWallController> guarded(controller);
    if (handOffToMainThread([this, guarded, ready, message] { yingyanWallDidChangeStatus(guarded, ready, message); }))
        return;
    if (ready && controller)
        controller->showWall();
}
