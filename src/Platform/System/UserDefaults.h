#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// The program's small persistent settings: one INI file,
// $XDG_CONFIG_HOME/taskwall/UserDefaults.ini (default ~/.config/taskwall/...).
// A text is stored as a key; a dictionary as a group of keys ([AppUserInfo] arg1=...), and
// writing a dictionary replaces its whole group.
class UserDefaults
{
public:
    static UserDefaults& standardUserDefaults();
    // Drops the cached file so the next use reads the file anew (tests: "reinstall").
    static void resetStandardUserDefaults();
    static QString filePath();

    QString stringForKey(const QString& key) const;        // null when absent or a dictionary
    QVariantMap dictionaryForKey(const QString& key) const; // empty when absent or a text
    bool hasKey(const QString& key) const;
    void setString(const QString& key, const QString& value);
    void setDictionary(const QString& key, const QVariantMap& value);
    bool synchronize();

private:
    UserDefaults();
    std::unique_ptr<QSettings> m_settings;
};
