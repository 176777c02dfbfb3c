// The point answer merged into a ledger that already holds balances.
#include "FuzzCheck.h"

#include "General/NetWork.h"
#include "General/PointsLedger.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <limits>

namespace {

std::array<std::uint32_t, NetworkTable::kCount + 1> valuesOf(const PointsLedger& ledger)
{
    std::array<std::uint32_t, NetworkTable::kCount + 1> values{};
    for (int index = 1; index <= NetworkTable::kCount; ++index) {
        values[static_cast<std::size_t>(index - 1)] = ledger.balance(index);
    }
    values[NetworkTable::kCount] = ledger.spendUserPoint();
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    PointsLedger ledger;
    // The ledger before the answer: a few balances and the spent points, any 32-bit values.
    const int filled = provider.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < filled; ++i) {
        const int index = provider.ConsumeIntegralInRange(1, NetworkTable::kCount);
        ledger.setBalance(index, provider.ConsumeIntegral<std::uint32_t>());
    }
    ledger.setSpendUserPoint(provider.ConsumeIntegral<std::uint32_t>());
    // The integers above came from the end of the input; the answer is what lies before them.
    const QByteArray answer = FuzzInput::bytes(data, provider.remaining_bytes());

    const auto before = valuesOf(ledger);
    const bool agrees = ledger.mergePointAnswer(answer);
    if (!ServerAnswer::isSuccess(answer)) {
        FUZZ_CHECK(!agrees && valuesOf(ledger) == before);
    }
    FUZZ_CHECK(ledger.balance(0) == 0 && ledger.balance(NetworkTable::kCount + 1) == 0);
    FUZZ_CHECK(ledger.total() <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()));
    return 0;
}
