#include "Platform/OfferWall/WapsIdentifiers.h"

#include "Platform/System/Keychain.h"

#include <QHash>
#include <QUuid>

namespace {

// Kept in memory too, so the identifier stays the same for the whole run even when the
// keychain cannot store it.
QHash<QString, QString>& cachedIdentifiers()
{
    static QHash<QString, QString> identifiers;
    return identifiers;
}

bool isUuidText(const QString& text)
{
    return text.size() == 36 && !QUuid::fromString(text).isNull();
}

} // namespace

std::optional<QString> WapsIdentifiers::openId()
{
    return std::nullopt;
}

std::optional<QString> WapsIdentifiers::idfa()
{
    return std::nullopt;
}

std::optional<QString> WapsIdentifiers::idfv(const QString& bundleIdentifier)
{
    auto& cache = cachedIdentifiers();
    const auto cached = cache.constFind(bundleIdentifier);
    if (cached != cache.cend()) {
        return *cached;
    }
    const QString itemIdentifier = bundleIdentifier + QStringLiteral(".idfv");
    const std::optional<QByteArray> stored = Keychain::get(itemIdentifier);
    QString identifier = stored ? QString::fromUtf8(*stored) : QString();
    if (!isUuidText(identifier)) {
        identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QByteArray data = identifier.toUtf8();
        // A damaged item is replaced; a failed write only means a new identifier next run.
        if (stored) {
            Keychain::update(itemIdentifier, data);
        } else {
            Keychain::add(itemIdentifier, data);
        }
    }
    cache.insert(bundleIdentifier, identifier);
    return identifier;
}

void WapsIdentifiers::forgetCachedForTesting()
{
    cachedIdentifiers().clear();
}
