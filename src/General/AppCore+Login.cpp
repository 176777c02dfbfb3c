// Login state: the login start, its answer, the saved login, the device report and the
// upgrade check that follow every success.
#include "General/AppCore.h"

#include "General/ClassMethods.h"
#include "General/DeviceIntegrity.h"
#include "General/DeviceReport.h"
#include "General/GlobalClass.h"
#include "General/GlobalFlags.h"
#include "General/JSONParse.h"
#include "General/JsonValues.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/NotificationCenter.h"
#include "Platform/System/UserDefaults.h"

#include <QTimer>

namespace {
// Keeps the difference between a null text, which becomes absent, and an empty one, which stays as
// text, so the report can tell "could not be read" apart from "read as empty".
std::optional<QString> presentText(const QString& text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

// Device mode applies when the serial number can be read or when g_isUnKeepPoint is raised. Either
// one is enough.
bool AppCore::isDeviceIdentityMode() const
{
    return !GlobalClass::serialNumber().isEmpty() || g_isUnKeepPoint;
}

void AppCore::rememberSavedLogin(const QString& account, const QString& digest)
{
    m_savedAccount = account;
    m_savedDigest = digest;
}

void AppCore::startAsynchronousQueryPersonInfo(bool isRegister)
{
    // These are the fields every login kind shares. "puserKey" comes from GlobalClass and
    // "puseradkey" from this class's own device identifier; the account and digest are added
    // further down only for the account kinds.
    PostData fields{
        {QStringLiteral("puserKey"), GlobalClass::uniqueDeviceIdentifier()},
        {QStringLiteral("puseradkey"), uniqueDeviceIdentifier()},
        {QStringLiteral("pappId"), m_settings.bundleIdentifier},
        {QStringLiteral("pcreatTime"), ClassMethods::stringFromDate()},
        {QStringLiteral("psingKey"), requestSignature()},
    };
    const HttpCallback finished = selector(this, &AppCore::queryPersonInfoRequestFinished);
    const HttpCallback failed = selector(this, &AppCore::queryPersonInfoRequestFailed);

    // The identity mode decides the action, whatever screen asked.
    if (isDeviceIdentityMode()) {
        NetWork::queryUserInfoWithPostData(fields, finished, failed, this)->startAsynchronous();
        return;
    }
    const QString account = m_commonUserInfo->common_userInfoAccount();
    const QString digest = m_commonUserInfo->common_userInfoPassword();
    // With no account or digest there is nothing to send. No request goes out; the flag alone
    // tells the caller the login screen is needed.
    if (account.isEmpty() || digest.isEmpty()) {
        m_isNeedUserLogin = true;
        return;
    }
    fields.insert(QStringLiteral("puseract"), account);
    fields.insert(QStringLiteral("puserpwd"), digest);
    if (isRegister) {
        NetWork::userRegisterWithPostData(fields, finished, failed, this)->startAsynchronous();
        return;
    }
    // A saved login that the server now rejects (say, the password was changed elsewhere)
    // must lead back to the login screen, or the user would be locked out for good.
    const bool usesSavedLogin = !m_savedAccount.isEmpty() && account == m_savedAccount
                                   && digest == m_savedDigest;
    // Wraps the ordinary handler so that a saved login rejected as a wrong password also brings
    // the login screen back. The normal answer handling still runs first; logins with freshly
    // typed details skip the extra step.
    const HttpCallback loginFinished = [this, usesSavedLogin](HttpRequest* request) {
        queryPersonInfoRequestFinished(request);
        if (usesSavedLogin && ServerAnswer::status(request->responseData()) == LoginStatus::kWrongPassword) {
            presentLoginScreenIfNone();
        }
    };
    NetWork::userLoginWithPostData(fields, loginFinished, failed, this)->startAsynchronous();
}

void AppCore::queryPersonInfoRequestFinished(HttpRequest* request)
{
    const QByteArray data = request->responseData();
    // An empty answer counts as a failure with a null status, which sendLoginFailureMsg ignores.
    if (data.isEmpty()) {
        sendLoginFailureMsg(QString());
        return;
    }
    const QString status = ServerAnswer::status(data);
    if (status == QLatin1String("1")) {
        // Takes the last record under "item". When that record is missing, the user id may still
        // come from a top-level "UserId" below.
        const QJsonObject record = JsonValues::lastRecord(JSONParse::jsonParseWithData(data, QStringLiteral("item")));
        if (!record.isEmpty()) {
            const ResultInfoClass user = ResultInfoClass::initWithUserInfoWithDic(record);
            m_commonUserInfo->addUserInfoWithDic(&user);
        }
        if (m_commonUserInfo->common_userInfoUserId().isEmpty()) {
            const QString topLevel = JsonValues::textOrNumber(JSONParse::jsonParseWithData(data, QStringLiteral("UserId")));
            if (!topLevel.isEmpty()) {
                m_commonUserInfo->setCommon_userInfoUserId(topLevel);
            }
        }
        // A "1" answer that yields no user id from either place is still treated as a failed
        // login.
        if (m_commonUserInfo->common_userInfoUserId().isEmpty()) {
            sendLoginFailureMsg(QString());
            return;
        }
        m_commonUserInfo->setCommon_userIsOnlineStatus(true);
        sendLoginSuccessNotification();
        return;
    }
    // Only a non-empty "msg" replaces the stored limit prompt, so an earlier or default prompt
    // survives an answer without one.
    if (status == LoginStatus::kDeviceLimited) {
        const QString message = JsonValues::text(JSONParse::jsonParseWithData(data, QStringLiteral("msg")));
        if (!message.isEmpty()) {
            m_strLimitPrompt = message;
        }
    }
    sendLoginFailureMsg(status);
}

void AppCore::queryPersonInfoRequestFailed(HttpRequest* /*request*/)
{
    sendLoginFailureMsg(QString());
}

void AppCore::sendLoginFailureMsg(const QString& status)
{
    // Of all failure statuses, this base version reacts only to the device-limited one. Derived
    // classes may override it to show the other tips.
    if (status == LoginStatus::kDeviceLimited) {
        limitUseWithPrompt();
    }
}

void AppCore::sendLoginSuccessNotification()
{
    // Announces the login first, then the follow-up steps: the device report (after the token
    // wait), the upgrade check, saving the login and closing the login screens.
    NotificationCenter::defaultCenter()->postLoginStatusChanged(true);
    startTokenWait();
    startAsynchronousQueryVersionInfo();
    saveLogin();
    closePresentedOverRoot();
}

// The password digest is a password equivalent: it goes to the keychain only, never to the
// settings file.
void AppCore::saveLogin()
{
    const QString account = m_commonUserInfo->common_userInfoAccount();
    const QString digest = m_commonUserInfo->common_userInfoPassword();
    // Nothing is saved unless both the account and the digest are present.
    if (account.isEmpty() || digest.isEmpty()) {
        return;
    }
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Only the account goes into the user defaults, under "AppUserInfo" and "arg1".
    defaults.setDictionary(QStringLiteral("AppUserInfo"), {{QStringLiteral("arg1"), account}});
    defaults.synchronize();
    GlobalClass::setItemToKeyChainWithIdentifier(savedPasswordItemIdentifier(), digest.toUtf8());
    // Recording what was just saved lets a later rejection of these same details be recognised in
    // startAsynchronousQueryPersonInfo.
    rememberSavedLogin(account, digest);
}

// --- Device report -------------------------------------------------------------------------

// Looks once a step whether the platform has answered the push registration, and sends the
// report when it has, or after the last step without an answer. A registration that was
// answered before the login sends it at once (after the login's own work).
void AppCore::startTokenWait()
{
    if (hasDeviceTokenAnswer()) {
        // The call is queued rather than direct, so the upload runs from the event loop after this
        // success handling returns.
        QMetaObject::invokeMethod(this, &AppCore::uploadDeviceInfoOnMainUI, Qt::QueuedConnection);
        return;
    }
    auto* wait = new QTimer(this);
    wait->setInterval(m_settings.tokenWaitStepMs);
    // stepsLeft starts at tokenWaitMaxSteps and drops by one on each tick without an answer; an
    // answer stops the decrement. With 100 steps of 3000 ms, the 100th unanswered tick brings it
    // to 0 and the report is sent, about 300 s after the wait began.
    connect(wait, &QTimer::timeout, this, [this, wait, stepsLeft = m_settings.tokenWaitMaxSteps]() mutable {
        if (!hasDeviceTokenAnswer() && --stepsLeft > 0) {
            return;
        }
        wait->stop();
        wait->deleteLater();
        uploadDeviceInfoOnMainUI();
    });
    wait->start();
}

void AppCore::uploadDeviceInfoOnMainUI()
{
    // One report goes out at once. After that, the timer repeats it every deviceReportIntervalMs.
    startASynchronousUploadDeviceInfo();
    // One repeating timer for the process, however many logins succeed.
    if (m_deviceReportTimer == nullptr) {
        m_deviceReportTimer = new QTimer(this);
        m_deviceReportTimer->setInterval(m_settings.deviceReportIntervalMs);
        connect(m_deviceReportTimer, &QTimer::timeout, this, &AppCore::repeatUploadDeviceInfo);
        m_deviceReportTimer->start();
    }
}

bool AppCore::isDeviceReportTimerRunning() const
{
    return m_deviceReportTimer != nullptr && m_deviceReportTimer->isActive();
}

void AppCore::repeatUploadDeviceInfo()
{
    // A timer tick is skipped while an upload is still in flight; the flag is cleared by both the
    // finished and the failed handler.
    if (!m_isUploadingDeviceInfo) {
        startASynchronousUploadDeviceInfo();
    }
}

void AppCore::startASynchronousUploadDeviceInfo()
{
    m_isUploadingDeviceInfo = true;
    // A token that is absent, or empty after a failed registration, falls back to the one kept in
    // the user defaults under "token".
    QString token = m_strDeviceToken.value_or(QString());
    if (token.isEmpty()) {
        token = UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("token"));
    }
    const PostData fields{
        {QStringLiteral("puserId"), m_commonUserInfo->common_userInfoUserId()},
        {QStringLiteral("puserKey"), GlobalClass::uniqueDeviceIdentifier()},
        {QStringLiteral("pdevicetoken"), token},
        {QStringLiteral("puseradkey"), uniqueDeviceIdentifier()},
        {QStringLiteral("pappId"), m_settings.bundleIdentifier},
        {QStringLiteral("paddrIP"), ClassMethods::QuerySynchronousNatIP(QString())},
        {QStringLiteral("pdeviceInfo"), deviceReportText()},
        {QStringLiteral("pcreatTime"), ClassMethods::stringFromDate()},
        {QStringLiteral("psingKey"), requestSignature()},
    };
    NetWork::applyDeviceInfoWithPostData(fields, selector(this, &AppCore::uploadDeviceRequestFinished),
                                         selector(this, &AppCore::uploadDeviceRequestFailed), this)
        ->startAsynchronous();
}

void AppCore::uploadDeviceRequestFinished(HttpRequest* /*request*/)
{
    m_isUploadingDeviceInfo = false;
}

void AppCore::uploadDeviceRequestFailed(HttpRequest* /*request*/)
{
    m_isUploadingDeviceInfo = false;
}

QString AppCore::deviceReportText() const
{
    const OfferWallDeviceIdentifiers identifiers = offerWallDeviceIdentifiers();
    const std::optional<QVariantMap> router = GlobalClass::queryRouterInfo();
    // Returns absent when there is no router information at all, or when the key is missing from
    // it. A key that is present gives its text, even if that text is empty.
    const auto routerEntry = [&router](const char* key) -> std::optional<QString> {
        if (!router || !router->contains(QLatin1String(key))) {
            return std::nullopt;
        }
        return router->value(QLatin1String(key)).toString();
    };
    DeviceReport report;
    report.name = DeviceFacts::deviceName();
    report.model = GlobalClass::deviceModel();
    report.systemName = DeviceFacts::systemName();
    report.systemVersion = DeviceFacts::systemVersion();
    report.serial = presentText(GlobalClass::serialNumber());
    report.mac = presentText(GlobalClass::macAddress());
    report.openId = identifiers.openId;
    report.idfa = identifiers.idfa;
    report.idfv = identifiers.idfv;
    report.integrityFlagged = DeviceIntegrity::deviceIsFlagged();
    report.netType = NetWork::currentNetworkType();
    report.ssid = routerEntry("SSID");
    report.bssid = routerEntry("BSSID");
    report.build = DeviceReport::buildField(m_settings.shortVersion);
    return report.text();
}

// --- Upgrade check -------------------------------------------------------------------------

PostData AppCore::versionInfoPostData() const
{
    return {
        {QStringLiteral("pappId"), m_settings.bundleIdentifier},
        {QStringLiteral("psingKey"), requestSignature()},
    };
}

void AppCore::startAsynchronousQueryVersionInfo()
{
    NetWork::queryAppVersionInfoWithPostData(versionInfoPostData(), selector(this, &AppCore::checkVersionRequestFinished),
                                             selector(this, &AppCore::checkVersionRequestFailed), this)
        ->startAsynchronous();
}

void AppCore::checkVersionRequestFinished(HttpRequest* request)
{
    // The alert is shown only when the upgrade check judges the answer, against this build's short
    // version, to call for one.
    if (m_upgradeCheck.evaluateAnswer(request->responseData(), m_settings.shortVersion)) {
        checkVersionResultOnMainUI();
    }
}
