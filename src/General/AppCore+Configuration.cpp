// The configuration that the app server gives at each launch.
#include "General/AppCore.h"

#include "General/DeviceIntegrity.h"
#include "General/GlobalFlags.h"
#include "General/IntegerValue.h"
#include "General/JsonValues.h"
#include "General/Localized.h"

#include <QUrl>

namespace {

QString textOf(const QJsonObject& record, const char* key)
{
    return JsonValues::text(record.value(QLatin1String(key)));
}

bool isOne(const QJsonObject& record, const char* key)
{
    return JsonValues::isTextOne(record.value(QLatin1String(key)));
}

void raiseWhenOne(std::atomic_bool& flag, const QJsonObject& record, const char* key)
{
    if (isOne(record, key)) {
        flag = true;
    }
}

// A scale is usable when its integer value is at least 1; its text is kept as it came.
bool isUsableScale(const QString& scale)
{
    // A scale of "0" is rejected, and the current scale is kept.
    return !scale.isNull() && IntegerValue::ofText(scale) >= 1;
}

// Both configuration queries block the launch before any window shows; the other requests keep
// the longer deadline of the settings.
void runBlockingLaunchQuery(HttpRequest& request, const AppSettings& settings)
{
    // The deadline from the settings bounds how long the launch can block on this request.
    request.setDeadlineSeconds(settings.launchQueryDeadlineSeconds);
    request.startSynchronous();
}

} // namespace

PostData AppCore::configurationQueryFields() const
{
    return {
        {QStringLiteral("pappId"), m_settings.bundleIdentifier},
        {QStringLiteral("pversion"), m_settings.shortVersion},
        {QStringLiteral("psingKey"), requestSignature()},
    };
}

bool AppCore::isUsableServerUrl(const QString& url)
{
    if (url.isEmpty()) {
        return false;
    }
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !parsed.host().isEmpty() && parsed.userInfo().isEmpty() && !url.contains(QLatin1Char('#'));
}

bool AppCore::queryAdKeyEnable(QString* serverUrl)
{
    AppCore* app = shared();
    if (app == nullptr) {
        return false;
    }
    const HttpRequestPtr request = NetWork::queryAppStatusWithPostData(app->configurationQueryFields());
    runBlockingLaunchQuery(*request, app->settings());
    return app->applyFirstAnswer(request->responseData(), serverUrl);
}

bool AppCore::applyFirstAnswer(const QByteArray& data, QString* serverUrl)
{
    // The configuration below is applied even without a success answer, so the built-in defaults
    // are always set.
    const bool answered = !data.isEmpty() && ServerAnswer::isSuccess(data);
    const QJsonObject record = ServerAnswer::successRecord(data);
    if (answered && serverUrl != nullptr) {
        const QString url = textOf(record, "ServerUrl");
        *serverUrl = isUsableServerUrl(url) ? url : QString();
    }
    applyFirstConfiguration(record);
    // The launch treats the service as available only when "isAvailable" is exactly "1".
    return isOne(record, "isAvailable");
}

void AppCore::applyFirstConfiguration(const QJsonObject& record)
{
    const QString serverKey = textOf(record, "ServerKey");
    if (!serverKey.isEmpty()) {
        m_strServerKey = serverKey;
    }
    // Defaults are set first so that applyDisplaySettings can replace them with non-empty values
    // from the answer.
    m_strAdWallTip = localized("感谢您使用「Zorvita-Quenbrix」服务，诚邀您的加盟，共创美好未来，更多内容即将推出...");
    m_strPointName = localized("金币");
    m_strPointScale = QStringLiteral("100");
    applyDisplaySettings(record);
    // raiseWhenOne only ever sets the flag, so a "0" here never lowers a flag raised before.
    raiseWhenOne(g_isExchangeVer, record, "isUseServer");
    writeConfigPlistWithDic(record);
}

// What both answers set alike: a usable value replaces the current one, a "1" raises a flag;
// anything else leaves what is there.
void AppCore::applyDisplaySettings(const QJsonObject& record)
{
    const QString tip = textOf(record, "AppWallTip");
    if (!tip.isEmpty()) {
        m_strAdWallTip = tip;
    }
    const QString unit = textOf(record, "PointUnit");
    if (!unit.isEmpty()) {
        m_strPointName = unit;
    }
    const QString scale = textOf(record, "MoneyScale");
    if (isUsableScale(scale)) {
        m_strPointScale = scale;
    }
    raiseWhenOne(g_isHideSubPoint, record, "isHidePoint");
    const QString sortType = textOf(record, "SortType");
    if (!sortType.isEmpty()) {
        m_strSortType = sortType;
    }
    const QString userTitle = textOf(record, "UserTitle");
    if (!userTitle.isEmpty()) {
        m_strUserTitle = userTitle;
    }
    raiseWhenOne(g_isExchangeAll, record, "isExchangeAll");
    raiseWhenOne(g_isCheckDevice, record, "isCheckDevice");
    raiseWhenOne(g_isUnKeepPoint, record, "isUnKeepPoint");
}

void AppCore::writeConfigPlistWithDic(const QJsonObject& record)
{
    // An empty record produces no table, and any earlier table is kept.
    if (auto table = AdKeyTable::fromRecord(record)) {
        m_appInfoKey = std::move(table);
    }
}

// The second answer applies no defaults and never touches the server, the signing key or the
// ad-key table.
void AppCore::applySecondAnswer(const QByteArray& data)
{
    const QJsonObject record = ServerAnswer::successRecord(data);
    if (!record.isEmpty()) {
        applyDisplaySettings(record);
    }
}

void AppCore::startSynchronousQueryAppInfo()
{
    // The second query is skipped when the current server is the default one, leaving the first
    // answer's settings in place.
    if (currentSeverUrl() != m_settings.defaultServerUrl) {
        const HttpRequestPtr request = NetWork::queryAppInfoWithPostData(configurationQueryFields());
        runBlockingLaunchQuery(*request, m_settings);
        applySecondAnswer(request->responseData());
    }

    // A flagged device ends the launch path here: the person-info query never starts, and the
    // alert that is shown terminates the process when dismissed.
    if (g_isCheckDevice && DeviceIntegrity::deviceIsFlagged()) {
        m_strLimitPrompt = localized("该设备存在安全风险，已被限制使用");
        limitUseWithPrompt();
        return;
    }
    startAsynchronousQueryPersonInfo(false);
}

// Returns empty text when there is no shared core or no table yet; otherwise the value comes from
// keyField, which never returns null.
QString AppCore::startQueryAdKey(std::int32_t index, std::int32_t field)
{
    const AppCore* app = shared();
    if (app == nullptr || !app->m_appInfoKey) {
        return JsonValues::emptyText();
    }
    return app->m_appInfoKey->keyField(index, field);
}
