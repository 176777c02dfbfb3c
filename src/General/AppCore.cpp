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
    sharedInstance = this;
}

AppCore::~AppCore()
{
    if (sharedInstance == this) {
        sharedInstance = nullptr;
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
    m_deviceTokenAnswered = true;
}

std::uint32_t AppCore::balance(int networkIndex) const
{
    if (networkIndex < 1 || networkIndex > static_cast<int>(m_balances.size())) {
        return 0;
    }
    return m_balances[static_cast<std::size_t>(networkIndex - 1)];
}

void AppCore::setBalance(int networkIndex, std::uint32_t value)
{
    if (networkIndex < 1 || networkIndex > static_cast<int>(m_balances.size())) {
        return;
    }
    m_balances[static_cast<std::size_t>(networkIndex - 1)] = value;
}

void AppCore::startAsynchronousQueryPersonInfo(bool /*isRegister*/)
{
    // Without an account login flow every launch needs the login screen.
    m_isNeedUserLogin = true;
}

void AppCore::resetProcessStateForTesting()
{
    resetGlobalFlagsForTesting();
}
