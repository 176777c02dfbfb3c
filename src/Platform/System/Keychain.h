#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Generic-password items, each named by an identifier text that matches case-insensitively.
//
// Items live in the desktop's Secret Service when one is running with its default collection
// unlocked, otherwise in a file readable by the owner only (storePath()), never in the
// settings. A get looks in the Secret Service first, then in the file; a write goes to the
// Secret Service when it answers, else to the file. A call never prompts and returns within
// about two seconds even when the bus or the service hangs. Safe to call from any thread.
class Keychain
{
public:
    enum class Backend { Auto, FileOnly };

    // Absent when no item matches.
    static std::optional<QByteArray> get(const QString& identifier);
    // False when an item with this identifier exists already, or when storing fails.
    static bool add(const QString& identifier, const QByteArray& data);
    // False when no item matches, or when storing fails. The item takes the identifier's new spelling.
    static bool update(const QString& identifier, const QByteArray& data);

    static QString storePath();

    // Test seam: FileOnly keeps the Secret Service out of every call.
    static void setBackendForTesting(Backend backend);
};
