#pragma once

#include "Platform/OfferWall/AiDeSq.h"
#include "Platform/OfferWall/Aipudl.h"
#include "Platform/OfferWall/DianLe.h"
#include "Platform/OfferWall/Dianru.h"
#include "Platform/OfferWall/Domen.h"
#include "Platform/OfferWall/GuoMen.h"
#include "Platform/OfferWall/Juhe.h"
#include "Platform/OfferWall/Juzhang.h"
#include "Platform/OfferWall/Limei.h"
#include "Platform/OfferWall/MiDi.h"
#include "Platform/OfferWall/MoPan.h"
#include "Platform/OfferWall/OfferWallDelivery.h"
#include "Platform/OfferWall/Qumi.h"
#include "Platform/OfferWall/XingYun.h"
#include "Platform/OfferWall/Yijifen.h"
#include "Platform/OfferWall/Yingyan.h"
#include "ViewControllers/BaseListViewController.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class AdWallViewController;
}

// The "任务" screen: the offer-wall networks that the configuration enables, in its order, each
// with its balance; the user's total and the configured tip in the header; a tap opens the
// network's wall. It is also the home of the networks' adapters: it sets up their libraries
// when it is created, opens their walls (showGetAdPointA for network 1 to showGetAdPointW for
// network 23), hosts the walls that a library hands over as a view, and takes the balances that
// six libraries report by themselves.
//
// Created once at launch and kept for the life of the process. Every library callback and
// notification is handled on the main thread: at once when it arrives there, queued otherwise.
class AdWallViewController : public BaseListViewController,
                             public DomenOfferWallManagerDelegate,
                             public LimeiAdWallDelegate,
                             public DianruAdWallDelegate,
                             public YijifenOfferWallDelegate,
                             public AipudlPowerWallDelegate,
                             public DianLeOfferWallDelegate,
                             public MoPanAdWallDelegate,
                             public MiDiAdWallDelegate,
                             public AiDeSqOfferWallDelegate,
                             public XingYunOfferWallDelegate,
                             public GuoMenWallDelegate,
                             public QumiOfferWallDelegate,
                             public YingyanWallDelegate,
                             public JuheRtbAdWallDelegate
{
    Q_OBJECT
public:
    // Keys of a row of contentArray(): the display name and the network index (1 to 23).
    static const QString kAdNameDicKey; // "adNameDicKey"
    static const QString kAdKindDicKey; // "adKindDicKey"

    explicit AdWallViewController(QObject* parent = nullptr);
    ~AdWallViewController() override;

    // Redraws the header (the total, or "查询失败" while no user is logged in) and the list.
    void refreshPoint();
    // refreshPoint(), then, while a user is logged in, asks the server for the balances.
    void refreshPointRequest();
    // Pushes the help page.
    void helpInfoAction();
    // The balance of network 1 to 23, read as signed; 0 for any other index.
    int adPointWithKey(int networkIndex) const;
    // "showGetAdPoint" and the network's letter: "B" for 2 up to "W" for 23; "A" otherwise.
    static QString adFunctionWithKey(int networkIndex);

    // Openers: show the network's wall over this screen.
    void showGetAdPointA();
    void showGetAdPointB();
    void showGetAdPointC();
    void showGetAdPointD();
    void showGetAdPointE();
    void showGetAdPointF();
    void showGetAdPointG();
    void showGetAdPointH();
    void showGetAdPointI();
    void showGetAdPointJ();
    void showGetAdPointK();
    void showGetAdPointL();
    void showGetAdPointM();
    void showGetAdPointN();
    void showGetAdPointO();
    void showGetAdPointP();
    void showGetAdPointQ();
    void showGetAdPointR();
    void showGetAdPointS();
    void showGetAdPointT();
    void showGetAdPointU();
    void showGetAdPointV();
    void showGetAdPointW();

    // The libraries' objects and the host screens; null while a network is not set up.
    DomenOfferWallManager* offerWallManager() const { return m_offerWallManager; }
    LimeiAdWall* liMeiAdWall() const { return m_liMeiAdWall; }
    ViewController* liMeiAdWallController() const { return m_liMeiAdWallController; }
    bool isLiMeiLoading() const { return m_isLiMeiLoading; }
    QWidget* dianruAdWall() const { return m_dianruAdWall; }
    ViewController* dianruAdWallController() const { return m_dianruAdWallController; }
    bool isDianruLoading() const { return m_isDianruLoading; }
    AipudlPowerWall* powerWallViewController() const { return m_powerWallViewController; }
    MoPanAdWall* moPanWall() const { return m_moPanWall; }
    AiDeSqOfferWallController* owViewController() const { return m_owViewController; }
    GuoMenWallController* guoMenWall() const { return m_guoMenWall; }
    QumiOfferWall* qumiViewController() const { return m_qumiViewController; }
    YingyanWallController* yingYanWall() const { return m_yingYanWall; }
    JuheRtbAdWall* rtbAdWall() const { return m_rtbAdWall; }
    JuzhangOfferWallManager* juzhOfferWallManager() const { return m_juzhOfferWallManager; }

    // Network 22: its points-received notification, and its count kept in the user defaults
    // (save: write the balance under "jjjjj"; load: the saved count becomes the balance).
    void jushaPointsGetted(const OfferWallNotification& notification);
    void jushaUpdateLocalScore(bool save);
    // Network 7: its points-update notification.
    void onUpdatePoints(const OfferWallNotification& notification);
    // Network 18: its points-updated notification.
    void onZhiMenPointsUpdated(const OfferWallNotification& notification);
    // Network 14: the response events registered at set-up.
    void anWoWallPresented() {}
    void anWoWallDismissed() {}
    void anWoPointsOperationFinished();
    void anWoPointsRefreshed();
    void anWoWallFailed() {}

    // --- Table ---
    int numberOfSectionsInTableView(TableView* tableView) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // --- Network 3: the wall arrives as a view, shown inside a host screen ---
    void limeiAdWallDidReceiveAdWall(LimeiAdWall* wall, QWidget* wallView) override;
    void limeiAdWallDidFailToLoad(LimeiAdWall* wall, const OfferWallError& error) override;
    void limeiAdWallDidDismiss(LimeiAdWall* wall, QWidget* wallView) override;
    // --- Network 4: the wall fills a host view inside a host screen ---
    void dianruAdWallNotAvailable() override;
    void dianruAdWallReady() override;
    void dianruAdWallClosed() override;
    // --- Network 5 ---
    void yijifenOfferWallDidOpen(YijifenOfferWallViewController* wall, int status) override;
    // --- Network 6 ---
    void aipudlPowerWallListDidLoad(const QVariant& result) override;
    // --- Network 19: new points, then the account's remaining points ---
    void qumiDidReceiveNewPoints(QumiOfferWall* wall, int points) override;
    void qumiDidFailToFetchPoints(QumiOfferWall* wall, const OfferWallError& error) override;
    void qumiDidCheckPoints(QumiOfferWall* wall, int remainingPoints) override;
    void qumiDidAwardPoints(QumiOfferWall* wall, int remainingPoints) override;
    // --- Network 20 ---
    void yingyanWallDidChangeStatus(YingyanWallController* controller, bool ready, const QString& message) override;
    // --- Network 21 ---
    bool juheRtbAdWallLogMode(JuheRtbAdWall* wall) override;
    bool juheRtbAdWallTestMode(JuheRtbAdWall* wall) override;
    void juheRtbAdWallDidReceiveScore(JuheRtbAdWall* wall, const JuheScore& score, const QStringList& finishedTasks) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loginStatusChanged(bool loggedIn) override;

private:
    using Opener = void (AdWallViewController::*)();
    static const QHash<QString, Opener>& openers();

    // The rows of the enabled networks in the configured order.
    static QVariantList rowList();

    // The libraries that the hub sets up, in their order (the launch sets up the others).
    void setUpOfferWalls();
    void setUpDomen(const QString& id);
    void setUpLimei(const QString& id);
    void setUpAipudl(const QString& id);
    void setUpWaps(const QString& id);
    void setUpCocoa(const QString& id);
    void setUpJupeng(const QString& id);
    void setUpDianLe(const QString& id);
    void setUpMoPan(const QString& id);
    void setUpChuKong(const QString& id);
    void setUpAnWo(const QString& id);
    void setUpAiDeSq(const QString& id);
    void setUpGuoMen(const QString& id);
    void setUpZhiMen(const QString& id);
    void setUpQumi(const QString& id);
    void setUpYingyan(const QString& id);
    void setUpJuhe(const QString& id);
    void setUpJusha(const QString& id);
    void setUpJuzhang(const QString& id);
    void tearDownOfferWalls();

    // Stores a balance that a library reported and redraws.
    void storeReportedBalance(int networkIndex, std::int32_t points);
    // Network 14's events 4 and 8: the library's points, when it reports no error.
    void takeAnWoPoints();
    // The host screen of network 3 or 4, made when there is none (a dismissed one is gone).
    ViewController* hostScreen(QPointer<ViewController>& screen);
    // False on the main thread; elsewhere the call is queued to the main thread (dropped if
    // this screen is gone by then) and true is returned.
    bool handOffToMainThread(std::function<void()> call);
    // An alert without title and delegate, with the single button "我知道了".
    static void showNoticeAlert(const QString& message);

    std::unique_ptr<Ui::AdWallViewController> ui;

    QPointer<DomenOfferWallManager> m_offerWallManager;
    QPointer<LimeiAdWall> m_liMeiAdWall;
    QPointer<ViewController> m_liMeiAdWallController;
    bool m_isLiMeiLoading = false;
    QPointer<QWidget> m_dianruAdWall;
    QPointer<ViewController> m_dianruAdWallController;
    bool m_isDianruLoading = false;
    QPointer<AipudlPowerWall> m_powerWallViewController;
    QPointer<MoPanAdWall> m_moPanWall;
    QPointer<AiDeSqOfferWallController> m_owViewController;
    QPointer<GuoMenWallController> m_guoMenWall;
    QPointer<QumiOfferWall> m_qumiViewController;
    QPointer<YingyanWallController> m_yingYanWall;
    QPointer<JuheRtbAdWall> m_rtbAdWall;
    QPointer<JuzhangOfferWallManager> m_juzhOfferWallManager;
};
