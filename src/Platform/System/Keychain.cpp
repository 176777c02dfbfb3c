#include "Platform/System/Keychain.h"

#include "Platform/System/KeychainFile.h"
#include "Platform/System/SecretServiceSession.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace {

// The whole of one keychain call, bus set-up included, stays within this.
constexpr std::chrono::milliseconds kCallBudget{2000};

std::atomic<Keychain::Backend> backend{Keychain::Backend::Auto};

// Null when the Secret Service does not answer (absent, locked, too slow, or kept out by tests).
std::unique_ptr<SecretServiceSession> openSession()
{
    if (backend.load() == Keychain::Backend::FileOnly) {
        return nullptr;
    }
    auto session = std::make_unique<SecretServiceSession>(kCallBudget);
    if (!session->isOpen()) {
        return nullptr;
    }
    return session;
}

} // namespace

std::optional<QByteArray> Keychain::get(const QString& identifier)
{
    if (identifier.isEmpty()) {
        return std::nullopt;
    }
    if (auto session = openSession()) {
        if (auto data = session->read(identifier)) {
            return data;
        }
    }
    return KeychainFile::read(identifier);
}

bool Keychain::add(const QString& identifier, const QByteArray& data)
{
    if (identifier.isEmpty()) {
        return false;
    }
    auto session = openSession();
    if (KeychainFile::read(identifier) || (session && session->read(identifier))) {
        return false;
    }
    return session ? session->write(identifier, data) : KeychainFile::write(identifier, data);
}

bool Keychain::update(const QString& identifier, const QByteArray& data)
{
    if (identifier.isEmpty()) {
        return false;
    }
    auto session = openSession();
    const bool inFile = KeychainFile::read(identifier).has_value();
    if (!session) {
        return inFile && KeychainFile::write(identifier, data);
    }
    if (!inFile && !session->read(identifier)) {
        return false;
    }
    if (!session->write(identifier, data)) {
        return false;
    }
    // The item now lives in the Secret Service; an older copy left in the file would keep a
    // stale secret on disk.
    if (inFile) {
        KeychainFile::remove(identifier);
    }
    return true;
}

QString Keychain::storePath()
{
    return KeychainFile::path();
}

void Keychain::setBackendForTesting(Backend newBackend)
{
    backend.store(newBackend);
}
