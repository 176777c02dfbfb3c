#include "General/AppCore.h"

#include "General/GlobalClass.h"
#include "General/GlobalFlags.h"

#include <QThread>

namespace {
AppCore* sharedInstance = nullptr;
} // namespace

AppCore::AppCore(const AppSettings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
    sharedInstance = this;
}

AppCore::~AppCore()
{
    stopWorkers();
    if (sharedInstance == this) {
        sharedInstance = nullptr;
    }
}

void AppCore::stopWorkers()
{
    m_stopping->store(true);
    for (const QPointer<QThread>& thread : std::as_const(m_tokenWaits)) {
        if (thread) {
            thread->wait();
        }
    }
    m_tokenWaits.clear();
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
    const QString key = m_strServerKey.isEmpty() ? m_settings.defaultSignKey : m_strServerKey;
    return GlobalClass::stringFromMD5(m_settings.bundleIdentifier + key);
}

bool AppCore::checkPointAvailed()
{
    return g_isAdEnable.load();
}

void AppCore::setStrDeviceToken(const QString& token)
{
    m_strDeviceToken = token;
    m_deviceTokenAnswered->store(true);
}

void AppCore::resetProcessStateForTesting()
{
    resetGlobalFlagsForTesting();
}
