#pragma once

#include "General/AdKeyTable.h"
#include "General/AppSettings.h"
#include "General/MonotonicClock.h"
#include "General/NetWork.h"
#include "General/PointsLedger.h"
#include "General/ResultInfoClass.h"
#include "General/UpgradeCheck.h"
#include "Platform/System/HttpRequest.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QTimer;

// The identifiers of network 7's library that the device report carries; absent ones are
// written as "(null)".
struct OfferWallDeviceIdentifiers
{
    std::optional<QString> openId;
    std::optional<QString> idfa;
    std::optional<QString> idfv;
};

// What a login, registration or device login answers in "status" when it fails (success is "1").
namespace LoginStatus {
constexpr QLatin1StringView kDatabaseError("0");
constexpr QLatin1StringView kAccountExists("2");
constexpr QLatin1StringView kWrongPassword("3");
constexpr QLatin1StringView kDeviceLimited("4");
} // namespace LoginStatus

// The application object's state and its services that need no screen: the current user, the
// configuration from the app server, the points ledger, the identities and the login requests.
// AppDelegate derives from it and adds the window, the screens and everything shown.
// There is one per process; everything else reaches it through shared().
class AppCore : public QObject
{
    Q_OBJECT
public:
    explicit AppCore(const AppSettings& settings, QObject* parent = nullptr);
    ~AppCore() override;

    static AppCore* shared();
    const AppSettings& settings() const { return m_settings; }

    // --- Current user ----------------------------------------------------------------------
    ResultInfoClass* commonUserInfo() const { return m_commonUserInfo.get(); }
    // Whether a user is logged in (the current user's online flag); false before the launch.
    static bool isUserOnline();
    void setCommonUserInfo(const ResultInfoClass& record);

    // --- Configuration ---------------------------------------------------------------------
    // Sends the first configuration query synchronously to the default base URL and applies
    // the answer. True when the service is available. The answer's base URL (validated; null
    // when it named none or an unusable one) is handed back through serverUrl when the answer
    // was a success.
    static bool queryAdKeyEnable(QString* serverUrl);
    // What the first query does with its answer's bytes: the configuration, the ad-key table
    // and the base URL as above. True when the answer says the service is available.
    bool applyFirstAnswer(const QByteArray& data, QString* serverUrl);
    // The second configuration query (only when a base URL other than the default is
    // configured), then the device-integrity gate, which starts the login or refuses the device.
    void startSynchronousQueryAppInfo();
    // What the second query does with its answer's bytes: the display settings and flags.
    void applySecondAnswer(const QByteArray& data);
    // Builds the ad-key table from the first answer's record; nothing for an empty record.
    void writeConfigPlistWithDic(const QJsonObject& record);
    // Field k of network n's key; never null.
    static QString startQueryAdKey(std::int32_t index, std::int32_t field);
    // The base URL of every request and page: the configured one, else the built-in default.
    QString currentSeverUrl() const;
    // "psingKey": MD5 of the bundle identifier followed by the configured or default key.
    QString requestSignature() const;
    // Whether a "ServerUrl" may become the base of every request: an absolute http or https URL
    // with a host, without user-info or fragment.
    static bool isUsableServerUrl(const QString& url);

    QString strServerKey() const { return m_strServerKey; }
    QString strAdWallTip() const { return m_strAdWallTip; }
    QString strPointName() const { return m_strPointName; }
    QString strPointScale() const { return m_strPointScale; }
    // Tests: a scale that no configuration answer would leave in place.
    void setStrPointScaleForTesting(const QString& scale) { m_strPointScale = scale; }
    QString strSortType() const { return m_strSortType; }
    QString strUserTitle() const { return m_strUserTitle; }
    const std::optional<AdKeyTable>& appInfoKey() const { return m_appInfoKey; }

    // The service-available flag of this launch.
    static bool checkPointAvailed();

    // --- Login state ----------------------------------------------------------------------
    // Starts a login: by device ("queryUserInfo") when the serial number can be read or points
    // are bound to the device; else with the current user's account and password digest
    // ("userRegister" when isRegister, else "userLogin"); else marks that the login screen is
    // needed.
    void startAsynchronousQueryPersonInfo(bool isRegister);
    bool isNeedUserLogin() const { return m_isNeedUserLogin; }
    bool isDeviceIdentityMode() const;
    void queryPersonInfoRequestFinished(HttpRequest* request);
    void queryPersonInfoRequestFailed(HttpRequest* request);
    QString strLimitPrompt() const { return m_strLimitPrompt; }
    // Shown by the application object: the failure tip on the window, or the device-limited
    // alert for LoginStatus::kDeviceLimited.
    virtual void sendLoginFailureMsg(const QString& status);
    virtual void limitUseWithPrompt() {}

    // --- Device report -------------------------------------------------------------------
    // The fourteen bracketed fields sent with the device report and with every cash-out.
    QString deviceReportText() const;
    virtual OfferWallDeviceIdentifiers offerWallDeviceIdentifiers() const { return {}; }
    bool isUploadingDeviceInfo() const { return m_isUploadingDeviceInfo; }
    void startASynchronousUploadDeviceInfo();
    void uploadDeviceInfoOnMainUI();
    bool isDeviceReportTimerRunning() const;

    // --- Upgrade check after login -------------------------------------------------------
    // The fields of "queryAppVersionInfo", for this check and for the one on demand.
    PostData versionInfoPostData() const;
    void startAsynchronousQueryVersionInfo();
    void checkVersionRequestFinished(HttpRequest* request);
    void checkVersionRequestFailed(HttpRequest* /*request*/) {}
    const UpgradeCheck& upgradeCheck() const { return m_upgradeCheck; }
    // Shows the upgrade alert; the application object answers it.
    virtual void checkVersionResultOnMainUI() {}

    // --- Push token ------------------------------------------------------------------------
    // Absent until the platform answers the registration; the token text, or empty text after
    // a failed registration.
    std::optional<QString> strDeviceToken() const { return m_strDeviceToken; }
    void setStrDeviceToken(const QString& token) { m_strDeviceToken = token; }
    bool hasDeviceTokenAnswer() const { return m_strDeviceToken.has_value(); }

    // --- Points ledger ---------------------------------------------------------------------
    PointsLedger& ledger() { return m_ledger; }
    const PointsLedger& ledger() const { return m_ledger; }
    // The user's total (the shared instance's ledger); 0 before there is an application object.
    static std::uint32_t currentUserPoint();
    // Asks the server for the balances, at most once per interval (the first time always).
    void startAsynchronousQueryPointInfo();
    void queryPointInfoRequestFinished(HttpRequest* request);
    // Merges the server's point answer into the ledger; redraws the hub when they agree.
    void applyPointAnswer(const QByteArray& data);
    void queryPointInfoRequestFailed(HttpRequest* /*request*/) {}
    // Redraws the hub after the server's balances agreed with the local total.
    virtual void refreshHubPoint() {}

    // --- Device identifier -----------------------------------------------------------------
    // Made once per device and kept in memory, the user defaults and the keychain, so that it
    // survives a reinstallation. Null only while there is no application object.
    static QString uniqueDeviceIdentifier();
    QString appKey() const { return m_appKey; }
    void setAppKey(const QString& key) { m_appKey = key; }
    // The keychain item of the saved password digest.
    QString savedPasswordItemIdentifier() const { return m_settings.bundleIdentifier + QStringLiteral(".password"); }

    // Tests: lowers the process-wide flags; the shared instance stays as it is.
    static void resetProcessStateForTesting();

protected:
    void setStrLimitPrompt(const QString& text) { m_strLimitPrompt = text; }
    // The saved account and digest (restored at launch, or saved by the last success); a login
    // that uses them and is rejected with LoginStatus::kWrongPassword needs the login screen.
    void rememberSavedLogin(const QString& account, const QString& digest);
    // Closes whatever is presented over the window's root screen (the login screens).
    virtual void closePresentedOverRoot() {}
    // Presents the login screen over the root screen unless one is already presented.
    virtual void presentLoginScreenIfNone() {}

private:
    void sendLoginSuccessNotification();
    void saveLogin();
    void startTokenWait();
    void repeatUploadDeviceInfo();
    void uploadDeviceRequestFinished(HttpRequest* request);
    void uploadDeviceRequestFailed(HttpRequest* request);
    void applyFirstConfiguration(const QJsonObject& record);
    void applyDisplaySettings(const QJsonObject& record);
    PostData configurationQueryFields() const;

    AppSettings m_settings;
    std::unique_ptr<ResultInfoClass> m_commonUserInfo;

    QString m_strServerKey;
    QString m_strAdWallTip;
    QString m_strPointName;
    QString m_strPointScale;
    QString m_strSortType;
    QString m_strUserTitle;
    std::optional<AdKeyTable> m_appInfoKey;

    bool m_isNeedUserLogin = false;
    QString m_strLimitPrompt;
    QString m_savedAccount;
    QString m_savedDigest;

    std::optional<QString> m_strDeviceToken;

    bool m_isUploadingDeviceInfo = false;
    QTimer* m_deviceReportTimer = nullptr;

    UpgradeCheck m_upgradeCheck;

    PointsLedger m_ledger;
    Throttle m_pointQueryThrottle{6000};

    QString m_appKey;
};
