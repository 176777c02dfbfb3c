#pragma once

#include "General/AdKeyTable.h"
#include "General/AppSettings.h"
#include "General/NetWork.h"
#include "General/ResultInfoClass.h"
#include "Platform/System/HttpRequest.h"

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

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
    void setCommonUserInfo(const ResultInfoClass& record);

    // --- Configuration ---------------------------------------------------------------------
    // Sends the first configuration query synchronously to the default base URL and applies
    // the answer. True when the service is available. The answer's base URL (validated; null
    // when it named none or an unusable one) is handed back through serverUrl when the answer
    // was a success.
    static bool queryAdKeyEnable(QString* serverUrl);
    // The second configuration query (only when a base URL other than the default is
    // configured), then the device-integrity gate, which starts the login or refuses the device.
    void startSynchronousQueryAppInfo();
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
    QString strSortType() const { return m_strSortType; }
    QString strUserTitle() const { return m_strUserTitle; }
    const std::optional<AdKeyTable>& appInfoKey() const { return m_appInfoKey; }

    // The service-available flag of this launch.
    static bool checkPointAvailed();

    // --- Login state (calls into the login flow) ---------------------------------------------
    bool isNeedUserLogin() const { return m_isNeedUserLogin; }
    virtual void startAsynchronousQueryPersonInfo(bool isRegister);
    // The device-limited alert; shown by the application object.
    virtual void limitUseWithPrompt() {}
    QString strLimitPrompt() const { return m_strLimitPrompt; }

    // --- Push token ------------------------------------------------------------------------
    // Absent until the platform answers the registration; the token text, or empty text after
    // a failed registration. Written on the main thread; hasDeviceTokenAnswer() may be read
    // from any thread.
    std::optional<QString> strDeviceToken() const { return m_strDeviceToken; }
    void setStrDeviceToken(const QString& token);
    bool hasDeviceTokenAnswer() const { return m_deviceTokenAnswered.load(); }

    // --- Points ledger ---------------------------------------------------------------------
    // Balances of networks 1 to 23 and the spent points, each an unsigned 32-bit count that the
    // server and the libraries write as signed values (a negative one counts as negative).
    std::uint32_t balance(int networkIndex) const;
    void setBalance(int networkIndex, std::uint32_t value);
    std::uint32_t spendUserPoint() const { return m_spendUserPoint; }
    void setSpendUserPoint(std::uint32_t value) { m_spendUserPoint = value; }

    // --- Device identifier -----------------------------------------------------------------
    QString appKey() const { return m_appKey; }
    void setAppKey(const QString& key) { m_appKey = key; }

    // Forgets every process-wide value (flags, the shared instance's pointer stays); tests.
    static void resetProcessStateForTesting();

protected:
    void setIsNeedUserLogin(bool value) { m_isNeedUserLogin = value; }
    void setStrLimitPrompt(const QString& text) { m_strLimitPrompt = text; }

private:
    void applyFirstConfiguration(const QJsonObject& record);
    void applySecondConfiguration(const QJsonObject& record);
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

    std::optional<QString> m_strDeviceToken;
    std::atomic_bool m_deviceTokenAnswered{false};

    std::array<std::uint32_t, 23> m_balances{};
    std::uint32_t m_spendUserPoint = 0;

    QString m_appKey;
};
