/*
 * Wraps one INI-format QSettings at $XDG_CONFIG_HOME/taskwall/UserDefaults.ini, defaulting to
 * ~/.config. Strings are stored as plain keys and dictionaries as groups of child keys. A lazily
 * created shared instance serves callers until it is reset.
 */
#include "Platform/System/UserDefaults.h"

#include <QDir>
#include <QStandardPaths>

namespace {
std::unique_ptr<UserDefaults>& standardInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

QString configHome()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment)) {
        return fromEnvironment;
    }
    return QDir::homePath() + QStringLiteral("/.config");
}
} // namespace

QString UserDefaults::filePath()
{
    return configHome() + QStringLiteral("/taskwall/UserDefaults.ini");
}

UserDefaults& UserDefaults::standardUserDefaults()
{
    auto& instance = standardInstance();
    if (!instance) {
        instance.reset(new UserDefaults());
    }
    return *instance;
}

void UserDefaults::resetStandardUserDefaults()
{
    // The next standardUserDefaults() builds a fresh instance, which opens the file again.
    standardInstance().reset();
}

UserDefaults::UserDefaults()
    : m_settings(std::make_unique<QSettings>(filePath(), QSettings::IniFormat))
{
}

QString UserDefaults::stringForKey(const QString& key) const
{
    if (!m_settings->contains(key)) {
        // A missing key yields an empty QString, the same as a stored empty string.
        return {};
    }
    return m_settings->value(key).toString();
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const
{
    QVariantMap map;
    m_settings->beginGroup(key);
    const QStringList keys = m_settings->childKeys();
    for (const QString& child : keys) {
        // Only direct child keys are read, so nested groups are left out; a missing group gives an
        // empty map.
        map.insert(child, m_settings->value(child));
    }
    m_settings->endGroup();
    return map;
}

bool UserDefaults::hasKey(const QString& key) const
{
    if (m_settings->contains(key)) {
        return true;
    }
    // A dictionary is stored as a group, so it counts here even though contains() is false for it.
    return m_settings->childGroups().contains(key);
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    // remove() also drops subkeys, so a dictionary stored under the same key is replaced, not kept
    // beside the string.
    m_settings->remove(key);
    m_settings->setValue(key, value);
}

void UserDefaults::setDictionary(const QString& key, const QVariantMap& value)
{
    // The old group is removed first so that keys absent from the new map do not linger.
    m_settings->remove(key);
    m_settings->beginGroup(key);
    for (auto it = value.cbegin(); it != value.cend(); ++it) {
        m_settings->setValue(it.key(), it.value());
    }
    m_settings->endGroup();
}

bool UserDefaults::synchronize()
{
    m_settings->sync();
    // sync() writes pending changes and rereads the file, and status() reports whether that
    // worked.
    return m_settings->status() == QSettings::NoError;
}
