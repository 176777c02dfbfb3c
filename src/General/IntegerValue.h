#pragma once

#include <QJsonValue>
#include <QStringView>

#include <cstdint>

// Lenient integer reading of server and configuration values, saturating at the 32-bit limits
// instead of wrapping: "  -12abc" is -12, "abc" is 0, "99999999999" is 2147483647.
namespace IntegerValue {

// Optional leading white space, an optional sign, then the leading decimal digits.
std::int32_t ofText(QStringView text);
// A JSON string as ofText(); a JSON number by its integer part, clamped, non-finite giving 0;
// anything else (absent, null, bool, array, object) gives 0.
std::int32_t ofJson(const QJsonValue& value);
// The 64-bit value clamped into 32 bits.
std::int32_t clamp(std::int64_t value);
// a + b without wrapping.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b);

} // namespace IntegerValue
