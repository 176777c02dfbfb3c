// The point answer merged into the ledger, from a ledger that already holds balances.
#include "FuzzCheck.h"

#include "General/AppCore.h"
#include "General/NetWork.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <limits>

namespace {

class LedgerCore : public AppCore
{
public:
    using AppCore::AppCore;
    int hubRedraws = 0;
    void refreshHubPoint() override { ++hubRedraws; }
};

std::array<std::uint32_t, 24> ledgerOf(const AppCore& core)
{
    std::array<std::uint32_t, 24> ledger{};
    for (int index = 1; index <= 23; ++index) {
        ledger[static_cast<std::size_t>(index - 1)] = core.balance(index);
    }
    ledger[23] = core.spendUserPoint();
    return ledger;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    LedgerCore core(AppSettings::fromBuild());
    // The ledger before the answer: a few balances and the spent points, any 32-bit values.
    const int filled = provider.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < filled; ++i) {
        const int index = provider.ConsumeIntegralInRange(1, 23);
        core.setBalance(index, provider.ConsumeIntegral<std::uint32_t>());
    }
    core.setSpendUserPoint(provider.ConsumeIntegral<std::uint32_t>());
    const std::string rest = provider.ConsumeRemainingBytesAsString();
    const QByteArray answer(rest.data(), static_cast<qsizetype>(rest.size()));

    const auto before = ledgerOf(core);
    core.applyPointAnswer(answer);
    if (!ServerAnswer::isSuccess(answer)) {
        FUZZ_CHECK(ledgerOf(core) == before && core.hubRedraws == 0);
    }
    FUZZ_CHECK(core.balance(0) == 0 && core.balance(24) == 0);
    FUZZ_CHECK(AppCore::currentUserPoint() <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()));
    FUZZ_CHECK(core.hubRedraws <= 1);
    return 0;
}
