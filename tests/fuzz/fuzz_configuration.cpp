// The configuration answers at launch: the first one (settings, flags, the base URL and the
// networks' ad-key table, read field by field as the libraries' set-ups do) and the second.
#include "FuzzCheck.h"

#include "General/AppCore.h"
#include "General/IntegerValue.h"
#include "General/NetWork.h"

#include <QUrl>

namespace {

void checkAdKeyTable(const AppCore& core)
{
    const std::optional<AdKeyTable>& table = core.appInfoKey();
    if (!table) {
        FUZZ_CHECK(AppCore::startQueryAdKey(1, 0).isEmpty());
        return;
    }
    FUZZ_CHECK(table->entry(0) == nullptr && table->entry(24) == nullptr);
    for (int index = -1; index <= 25; ++index) {
        for (int field = -1; field <= 3; ++field) {
            const QString value = table->keyField(index, field);
            FUZZ_CHECK(!value.isNull());
            FUZZ_CHECK(value == AppCore::startQueryAdKey(index, field));
            if (const AdKeyEntry* entry = table->entry(index)) {
                FUZZ_CHECK(entry->adKey.trimmed().contains(value));
            } else {
                FUZZ_CHECK(value.isEmpty());
            }
        }
    }
}

// Whatever the answers say, the scale stays usable and the signature well formed.
void checkSettings(const AppCore& core)
{
    FUZZ_CHECK(IntegerValue::ofText(core.strPointScale()) >= 1);
    FUZZ_CHECK(!core.strPointName().isEmpty() && !core.strAdWallTip().isEmpty());
    const QString signature = core.requestSignature();
    FUZZ_CHECK(signature.size() == 32);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray answer = FuzzInput::bytes(data, size);

    AppCore::resetProcessStateForTesting();
    AppCore core(AppSettings::fromBuild());

    const QString untouched = QStringLiteral("untouched");
    QString serverUrl = untouched;
    const bool available = core.applyFirstAnswer(answer, &serverUrl);
    if (!ServerAnswer::isSuccess(answer)) {
        FUZZ_CHECK(!available && serverUrl == untouched && !core.appInfoKey());
    } else if (!serverUrl.isNull()) {
        // A base URL handed on is one that every request can be sent to.
        const QUrl url(serverUrl);
        const QString scheme = url.scheme().toLower();
        FUZZ_CHECK(scheme == QLatin1String("http") || scheme == QLatin1String("https"));
        FUZZ_CHECK(!url.host().isEmpty() && url.userInfo().isEmpty() && !url.hasFragment());
    }
    checkSettings(core);
    checkAdKeyTable(core);

    core.applySecondAnswer(answer);
    checkSettings(core);
    return 0;
}
