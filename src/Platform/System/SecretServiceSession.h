#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// The keychain's items in the desktop's Secret Service, for the span of one keychain call.
//
// The session opens only when a Secret Service already owns its name on the session bus (it is
// never started on demand) and its default collection exists and is unlocked: a locked keyring
// counts as absent, because unlocking it would prompt. Nothing here ever asks for an unlock.
// Every D-Bus call made through one session is abandoned when the session's time budget runs
// out, so a hung bus or service cannot hold the caller longer than that.
//
// Items use the schema "org.taskwall.GenericPassword": the attribute "identifier" holds the
// case-folded identifier (so that lookups match case-insensitively) and the item's label the
// identifier as the caller wrote it.
class SecretServiceSession
{
public:
    explicit SecretServiceSession(std::chrono::milliseconds budget);
    ~SecretServiceSession();
    SecretServiceSession(const SecretServiceSession&) = delete;
    SecretServiceSession& operator=(const SecretServiceSession&) = delete;

    bool isOpen() const;

    // Absent when no item matches, or when the service fails to answer in time.
    std::optional<QByteArray> read(const QString& identifier);
    // Adds the item, or replaces the data and label of the item whose identifier matches.
    bool write(const QString& identifier, const QByteArray& data);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
