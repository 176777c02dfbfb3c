/*
 * Registers the single application object and hands the request layer a server endpoint whose base
 * URL is read through currentSeverUrl at each use, so a user's server URL takes over once it is
 * known. Also holds the small process-wide queries that other code reaches through shared().
 */
#include "General/AppCore.h"

#include "General/GlobalClass.h"
#include "General/GlobalFlags.h"

namespace {
AppCore* sharedInstance = nullptr;
} // namespace

AppCore::AppCore(const AppSettings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
    // The newest instance becomes the shared one. Any earlier registration is simply replaced.
    sharedInstance = this;
    NetWork::setServerEndpoint(ServerEndpoint::withLimitsOf(m_settings, [this] { return currentSeverUrl(); }));
}

AppCore::~AppCore()
{
    // Only the instance still registered clears the shared pointer and the endpoint, so destroying
    // a replaced instance leaves its successor working.
    if (sharedInstance == this) {
        sharedInstance = nullptr;
        NetWork::setServerEndpoint(std::nullopt);
    }
}

AppCore* AppCore::shared()
{
    return sharedInstance;
}

void AppCore::setCommonUserInfo(const ResultInfoClass& record)
{
    m_commonUserInfo = std::make_unique<ResultInfoClass>(record);
}

bool AppCore::isUserOnline()
{
    const AppCore* app = shared();
    return app != nullptr && app->m_commonUserInfo && app->m_commonUserInfo->common_userIsOnlineStatus();
}

QString AppCore::currentSeverUrl() const
{
    if (m_commonUserInfo && !m_commonUserInfo->common_userServerUrl().isEmpty()) {
        return m_commonUserInfo->common_userServerUrl();
    }
    return m_settings.defaultServerUrl;
}

QString AppCore::requestSignature() const
{
    // An empty server key falls back to the built-in default. The signature is the MD5 of the
    // bundle identifier followed directly by that key, with no separator.
    const QString key = m_strServerKey.isEmpty() ? m_settings.defaultSignKey : m_strServerKey;
    return GlobalClass::stringFromMD5(m_settings.bundleIdentifier + key);
}

bool AppCore::checkPointAvailed()
{
    return g_isAdEnable.load();
}

void AppCore::resetProcessStateForTesting()
{
    resetGlobalFlagsForTesting();
}
