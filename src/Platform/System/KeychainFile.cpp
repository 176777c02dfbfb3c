/*
 * Stores keychain items as a JSON array of identifier and base64-data objects in one file under
 * the user's data folder. Each public call takes one process-wide mutex and loads the whole file.
 * It then finds the item by case-folded identifier. Writes and removals save the whole array again
 * through a QSaveFile, which replaces the file only on commit. Before each save the folder is
 * created and set to owner-only, and the temporary file is made owner-only before any data goes
 * in.
 */
#include "Platform/System/KeychainFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <mutex>

#include <sys/stat.h>

namespace {

// Read-modify-write of the file must not interleave between threads.
std::mutex fileMutex;

const QString kItems = QStringLiteral("items");
const QString kIdentifier = QStringLiteral("identifier");
const QString kData = QStringLiteral("data");

QString dataHome()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is ignored in favour of ~/.local/share.
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment)) {
        return fromEnvironment;
    }
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString folder()
{
    return dataHome() + QStringLiteral("/taskwall");
}

bool sameIdentifier(const QString& a, const QString& b)
{
    // Both sides are case-folded, so "Token" and "TOKEN" name the same item.
    return a.toCaseFolded() == b.toCaseFolded();
}

// A missing or unreadable file holds no items; the next write replaces it.
QJsonArray loadItems()
{
    QFile file(KeychainFile::path());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Invalid JSON, a root that is not an object, or a missing "items" key each give an empty
    // array here.
    return QJsonDocument::fromJson(file.readAll()).object().value(kItems).toArray();
}

qsizetype indexOf(const QJsonArray& items, const QString& identifier)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        // An entry without a string identifier reads as an empty string, and the first match wins.
        if (sameIdentifier(items.at(i).toObject().value(kIdentifier).toString(), identifier)) {
            return i;
        }
    }
    return -1;
}

bool ensurePrivateFolder()
{
    const QByteArray encoded = QFile::encodeName(folder());
    if (!QDir().mkpath(folder())) {
        return false;
    }
    // Also tightens a folder that an older run or another tool left open to others.
    return ::chmod(encoded.constData(), S_IRWXU) == 0;
}

bool saveItems(const QJsonArray& items)
{
    if (!ensurePrivateFolder()) {
        return false;
    }
    QSaveFile file(KeychainFile::path());
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Restrict the temporary file before any secret is written into it.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    QJsonObject root;
    root.insert(QStringLiteral("version"), 1);
    root.insert(kItems, items);
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // keychain.json changes only when commit succeeds; a failed write leaves the previous file in
    // place.
    return file.commit();
}

} // namespace

namespace KeychainFile {

QString path()
{
    return folder() + QStringLiteral("/keychain.json");
}

std::optional<QByteArray> read(const QString& identifier)
{
    const std::lock_guard lock(fileMutex);
    const QJsonArray items = loadItems();
    const qsizetype index = indexOf(items, identifier);
    if (index < 0) {
        return std::nullopt;
    }
    const QString encoded = items.at(index).toObject().value(kData).toString();
    // This decodes the base64 text written by write(); an item without a data field yields an
    // empty array, not an absent result.
    return QByteArray::fromBase64(encoded.toLatin1());
}

bool write(const QString& identifier, const QByteArray& data)
{
    const std::lock_guard lock(fileMutex);
    QJsonArray items = loadItems();
    QJsonObject item;
    item.insert(kIdentifier, identifier);
    item.insert(kData, QString::fromLatin1(data.toBase64()));
    const qsizetype index = indexOf(items, identifier);
    if (index < 0) {
        items.append(item);
    } else {
        items.replace(index, item);
    }
    return saveItems(items);
}

bool remove(const QString& identifier)
{
    const std::lock_guard lock(fileMutex);
    QJsonArray items = loadItems();
    const qsizetype index = indexOf(items, identifier);
    if (index < 0) {
        // When there is nothing to remove, the file is not rewritten at all.
        return true;
    }
    items.removeAt(index);
    return saveItems(items);
}

} // namespace KeychainFile
