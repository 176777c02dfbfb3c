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
// A service that once let a call run out of time is not asked again by this process: every
// further call would block for the whole budget again.
std::atomic_bool serviceHung{false};

// Null when the Secret Service does not answer (absent, locked, too slow, or kept out by tests).
std::unique_ptr<SecretServiceSession> openSession()
{
    if (backend.load() == Keychain::Backend::FileOnly || serviceHung.load()) {
        return nullptr;
    }
    const auto started = std::chrono::steady_clock::now();
    auto session = std::make_unique<SecretServiceSession>(kCallBudget);
    if (!session->isOpen()) {
        if (std::chrono::steady_clock::now() - started >= kCallBudget * 9 / 10) {
            serviceHung.store(true);
        }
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
    auto session = openSession();
    const std::optional<QByteArray> fromFile = KeychainFile::read(identifier);
    if (session && fromFile) {
        // A file copy is only written while the service does not answer, so it is newer than
        // whatever the service still holds: it wins, and moves into the service now.
        if (session->write(identifier, *fromFile)) {
            KeychainFile::remove(identifier);
        }
        return fromFile;
    }
    if (session) {
        if (auto data = session->read(identifier)) {
            return data;
        }
    }
    return fromFile;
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
