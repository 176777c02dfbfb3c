// The lenient integer and decimal readers of server texts, against the C library's readers on
// the texts where the two agree on what the number is.
#include "FuzzCheck.h"

#include "General/DecimalValue.h"
#include "General/IntegerValue.h"

#include <QJsonValue>
#include <QRegularExpression>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();

qsizetype leadingSpaces(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) {
        ++i;
    }
    return i;
}

// The integer written at the start of the text, saturated; computed on the digits with leading
// zeros dropped, so that no reference arithmetic can overflow.
std::int32_t referenceInteger(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^([+-]?)0*([0-9]*)"));
    const QRegularExpressionMatch match = integer.match(QStringView(text).mid(leadingSpaces(text)));
    const bool negative = match.captured(1) == QLatin1String("-");
    const QString digits = match.captured(2);
    if (digits.size() > 12) {
        return negative ? static_cast<std::int32_t>(kMin) : static_cast<std::int32_t>(kMax);
    }
    const std::int64_t magnitude = digits.isEmpty() ? 0 : digits.toLongLong();
    return static_cast<std::int32_t>(std::clamp(negative ? -magnitude : magnitude, kMin, kMax));
}

void checkInteger(const QString& text)
{
    const std::int32_t value = IntegerValue::ofText(text);
    FUZZ_CHECK(value == referenceInteger(text));
    FUZZ_CHECK(IntegerValue::ofJson(QJsonValue(text)) == value);
}

// A plain decimal number (digits, fraction, exponent) at the start of the text, after the
// blanks: the C library reads exactly the same in the "C" locale.
void checkDecimal(const QString& text)
{
    const double value = DecimalValue::ofText(text);
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?(?![0-9a-zA-Z.])"));
    const QRegularExpressionMatch match = decimal.match(QStringView(text).mid(leadingSpaces(text)));
    if (!match.hasMatch()) {
        static const QRegularExpression startsLikeNumber(QStringLiteral("^[+-]?[.]?[0-9]"));
        if (!text.mid(leadingSpaces(text)).contains(startsLikeNumber)) {
            // No number at all.
            FUZZ_CHECK(value == 0.0);
        }
        return;
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const QByteArray number = match.captured(0).toLatin1();
    const double expected = strtod_l(number.constData(), nullptr, cLocale);
    FUZZ_CHECK(value == expected || (std::isnan(value) && std::isnan(expected)));
}

void checkNumber(double number)
{
    const std::int32_t value = IntegerValue::ofJson(QJsonValue(number));
    if (!std::isfinite(number)) {
        FUZZ_CHECK(value == 0);
    } else if (number >= static_cast<double>(kMax)) {
        FUZZ_CHECK(value == kMax);
    } else if (number <= static_cast<double>(kMin)) {
        FUZZ_CHECK(value == kMin);
    } else {
        FUZZ_CHECK(std::fabs(number - value) < 1.0 && (value == 0 || (value < 0) == (number < 0)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(FuzzInput::bytes(data, size));
    checkInteger(text);
    checkDecimal(text);

    double number = 0.0;
    if (size >= sizeof number) {
        std::memcpy(&number, data, sizeof number);
        checkNumber(number);
    }
    const std::int32_t a = IntegerValue::ofText(text);
    const std::int32_t b = IntegerValue::ofJson(QJsonValue(number));
    FUZZ_CHECK(IntegerValue::saturatingAdd(a, b) == std::clamp<std::int64_t>(std::int64_t{a} + b, kMin, kMax));
    return 0;
}
