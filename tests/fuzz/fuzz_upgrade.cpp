// The upgrade answer and the link that an accepted offer opens: the input as a whole answer,
// and the input's text as the offered link of an otherwise sound answer.
#include "FuzzCheck.h"

#include "General/UpgradeCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kCurrentVersion = QStringLiteral("1.0.0");

void checkOffer(const UpgradeCheck& check)
{
    FUZZ_CHECK(!check.strUpgradeUrl().isEmpty());
    FUZZ_CHECK(!check.alertMessage().isEmpty());
    const QByteArray link = check.escapedLink();
    for (const char c : link) {
        FUZZ_CHECK(isEscapedAddressByte(c));
    }
    // An offered link is opened over http or https only (an online install names its manifest
    // over https); a blank one gives no address.
    const QString url = check.strUpgradeUrl();
    const bool blank = std::all_of(url.cbegin(), url.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
    const QByteArray manifest = "itms-services://?action=download-manifest&url=";
    const QByteArray address = check.isOnlineInstall() ? link.mid(manifest.size()) : link;
    if (check.isOnlineInstall()) {
        FUZZ_CHECK(link.startsWith(manifest));
    }
    if (blank) {
        FUZZ_CHECK(address.isEmpty());
    } else if (check.isOnlineInstall() || url.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        FUZZ_CHECK(address.startsWith("https://"));
    } else {
        FUZZ_CHECK(address.startsWith("http://") || address.startsWith("https://"));
    }
}

QByteArray answerOffering(const QString& link, bool force, bool online)
{
    QJsonObject record{{"AppVersion", "9.9.9"}, {"UpgradeUrl", link}, {"UpgradeTip", "tip"}};
    if (force) {
        record.insert("UpgradeForce", "1");
    }
    if (online) {
        record.insert("UpgradeOnline", "1");
    }
    const QJsonObject answer{{"status", "1"}, {"item", QJsonArray{record}}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);

    UpgradeCheck check;
    if (check.evaluateAnswer(bytes, kCurrentVersion)) {
        checkOffer(check);
    }
    // The flags only rise: a second reading of the same answer changes none of them.
    const bool force = check.isForceNeed();
    const bool online = check.isOnlineInstall();
    check.evaluateAnswer(bytes, kCurrentVersion);
    FUZZ_CHECK(check.isForceNeed() == force && check.isOnlineInstall() == online);

    const QString link = QString::fromUtf8(bytes);
    for (const bool onlineInstall : {false, true}) {
        UpgradeCheck offer;
        const bool offered = offer.evaluateAnswer(answerOffering(link, !onlineInstall, onlineInstall), kCurrentVersion);
        FUZZ_CHECK(offered == !link.isEmpty());
        if (offered) {
            checkOffer(offer);
        }
    }
    return 0;
}
