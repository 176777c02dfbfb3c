/*
 * Test helpers for the simulated libraries. resetAll returns each listed library's static state,
 * the delivery switch and the call log to a fresh start. deliver hands a callback to the thread
 * that the network's library reports on. runOnWorkerThread runs code off the main thread and does
 * not return until it has ended.
 */
#include "Platform/OfferWall/OfferWallTesting.h"

#include "General/NetworkTable.h"
#include "Platform/OfferWall/Aipudl.h"
#include "Platform/OfferWall/AnWo.h"
#include "Platform/OfferWall/ChuKong.h"
#include "Platform/OfferWall/Cocoa.h"
#include "Platform/OfferWall/DianLe.h"
#include "Platform/OfferWall/Dianru.h"
#include "Platform/OfferWall/Jupeng.h"
#include "Platform/OfferWall/Jusha.h"
#include "Platform/OfferWall/Limei.h"
#include "Platform/OfferWall/MiDi.h"
#include "Platform/OfferWall/OfferWallCalls.h"
#include "Platform/OfferWall/OfferWallDelivery.h"
#include "Platform/OfferWall/Qumi.h"
#include "Platform/OfferWall/WapsConnect.h"
#include "Platform/OfferWall/WapsIdentifiers.h"
#include "Platform/OfferWall/XingYun.h"
#include "Platform/OfferWall/Yijifen.h"
#include "Platform/OfferWall/Yingyan.h"
#include "Platform/OfferWall/Youmi.h"
#include "Platform/OfferWall/ZhiMen.h"

#include <QThread>

namespace {
// The one network whose library reports on the calling thread; deliver compares each network
// against it.
constexpr int kNetworkOnAnyThread = Network::Jusha;
}

namespace OfferWallTesting {

void resetAll()
{
    YoumiConfig::resetForTesting();
    LimeiAdWall::resetForTesting();
    DianruAdWall::resetForTesting();
    YijifenUserSettings::resetForTesting();
    AipudlPowerWall::resetForTesting();
    WapsConnect::resetForTesting();
    WapsIdentifiers::forgetCachedForTesting();
    CocoaPlatform::resetForTesting();
    JupengAd::resetForTesting();
    DianLeOfferWall::resetForTesting();
    ChuKongAd::resetForTesting();
    MiDi::resetForTesting();
    AnWoOfferWall::resetForTesting();
    XingYunUserConfig::resetForTesting();
    ZhiMenAd::resetForTesting();
    QumiConnect::resetForTesting();
    YingyanWallController::resetForTesting();
    JushaOfferWall::resetForTesting();
    // Main-thread delivery is restored, so a test that switched it cannot carry that setting into
    // the next test.
    OfferWallDelivery::setDeliverOnCallingThreadForTesting(false);
    // The call log is emptied after every library reset, so the next test starts with no recorded
    // calls.
    OfferWallCalls::clear();
}

void deliver(int network, std::function<void()> callback)
{
    // A null callback is dropped rather than run or queued.
    if (!callback) {
        return;
    }
    if (network == kNetworkOnAnyThread) {
        // Runs synchronously, before deliver returns.
        callback();
    } else {
        OfferWallDelivery::toMainThread(std::move(callback));
    }
}

void runOnWorkerThread(const std::function<void()>& function)
{
    // The thread ends when the function returns. wait() blocks until then, so the thread object
    // can be deleted right away. Work the function queued for the main thread has not run yet at
    // that point.
    QThread* thread = QThread::create(function);
    thread->start();
    thread->wait();
    delete thread;
}

} // namespace OfferWallTesting
