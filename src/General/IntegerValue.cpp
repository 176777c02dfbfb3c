/*
 * Reads integers from text and JSON leniently, saturating at the 32-bit range; ofText and
 * saturatingAdd work in 64 bits and finish with clamp.
 */
#include "General/IntegerValue.h"

#include <cmath>
#include <limits>

namespace IntegerValue {

namespace {
// The 32-bit limits held as 64-bit values, so comparisons with wider values cannot overflow.
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
} // namespace

std::int32_t clamp(std::int64_t value)
{
    if (value > kMax) {
        return static_cast<std::int32_t>(kMax);
    }
    if (value < kMin) {
        return static_cast<std::int32_t>(kMin);
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t ofText(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') {
            break;
        }
        // Growth stops once magnitude passes kMax + 1, so long digit runs cannot overflow 64 bits,
        // and kMax + 1 lets "-2147483648" reach kMin exactly. E.g. "99999999999" stops at
        // 9999999999 and clamps to 2147483647.
        if (magnitude <= kMax + 1) { // stop growing once past either limit
            magnitude = magnitude * 10 + (c - u'0');
        }
    }
    return clamp(negative ? -magnitude : magnitude);
}

std::int32_t ofJson(const QJsonValue& value)
{
    if (value.isString()) {
        return ofText(value.toString());
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (!std::isfinite(number)) {
            return 0;
        }
        // Doubles at or past a limit take the limit before any cast, e.g. 3e9 gives 2147483647.
        if (number >= static_cast<double>(kMax)) {
            return static_cast<std::int32_t>(kMax);
        }
        if (number <= static_cast<double>(kMin)) {
            return static_cast<std::int32_t>(kMin);
        }
        // In range, the fraction is cut toward zero: -2.7 gives -2.
        return static_cast<std::int32_t>(std::trunc(number));
    }
    return 0;
}

std::int32_t saturatingAdd(std::int32_t a, std::int32_t b)
{
    return clamp(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
}

} // namespace IntegerValue
