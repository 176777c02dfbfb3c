#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The keychain's fallback store: one JSON file readable by the owner only (0600, in a 0700
// folder), $XDG_DATA_HOME/taskwall/keychain.json (default ~/.local/share/...), apart from
// the settings file. Identifiers match case-insensitively. Safe to use from any thread.
namespace KeychainFile {

QString path();

std::optional<QByteArray> read(const QString& identifier);
// Adds the item or replaces the one whose identifier matches (its identifier text too).
bool write(const QString& identifier, const QByteArray& data);
// True when no item matches afterwards.
bool remove(const QString& identifier);

} // namespace KeychainFile
