#include "support/TestEnvironment.h"

#include "Platform/System/Keychain.h"
#include "Platform/System/UserDefaults.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {
std::unique_ptr<QTemporaryDir>& root()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
int generation = 0;

void pointXdgAt(const QString& base)
{
    QDir().mkpath(base + QStringLiteral("/config"));
    QDir().mkpath(base + QStringLiteral("/data"));
    QDir().mkpath(base + QStringLiteral("/cache"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(base + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(base + QStringLiteral("/cache")));
}
} // namespace

namespace TestEnvironment {

void prepareProcess()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A test that wants the Secret Service runs in a D-Bus session of its own and asks for it;
    // every other test keeps to the keychain file in its own XDG folders, never the real keyring.
    Keychain::setBackendForTesting(Keychain::Backend::FileOnly);
    root() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/taskwall-test-XXXXXX"));
    pointXdgAt(root()->path() + QStringLiteral("/0"));
}

void finishProcess()
{
    root().reset();
}

void freshXdgFolders()
{
    if (!root()) {
        prepareProcess();
    }
    ++generation;
    pointXdgAt(root()->path() + QStringLiteral("/") + QString::number(generation));
    UserDefaults::resetStandardUserDefaults();
}

QString configHome()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

QString dataHome()
{
    return qEnvironmentVariable("XDG_DATA_HOME");
}

} // namespace TestEnvironment
