// The envelope of every answer: the value under a key, the status, and the typed reading of
// "item" and of its records' fields. No input may crash them, and they must agree.
#include "FuzzCheck.h"

#include "General/JSONParse.h"
#include "General/JsonValues.h"
#include "General/NetWork.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

void checkTypedReading(const QJsonValue& value)
{
    const QString text = JsonValues::text(value);
    FUZZ_CHECK(text.isNull() == !value.isString());

    const QString textOrNumber = JsonValues::textOrNumber(value);
    if (value.isString()) {
        FUZZ_CHECK(textOrNumber == text);
    } else if (value.isDouble() && std::isfinite(value.toDouble())) {
        // A number reads as decimal text that gives the number back (to 15 significant digits).
        bool isNumber = false;
        const double reread = textOrNumber.toDouble(&isNumber);
        const double number = value.toDouble();
        FUZZ_CHECK(isNumber);
        FUZZ_CHECK(std::fabs(reread - number) <= std::fabs(number) * 1e-14);
    } else {
        FUZZ_CHECK(textOrNumber.isNull());
    }
    FUZZ_CHECK(JsonValues::isTextOne(value) == (text == QLatin1String("1")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray answer = FuzzInput::bytes(data, size);

    const QJsonValue whole = JSONParse::jsonParseWithData(answer, QString());
    const QJsonValue statusValue = JSONParse::jsonParseWithData(answer, QStringLiteral("status"));
    const QJsonValue item = JSONParse::jsonParseWithData(answer, QStringLiteral("item"));
    if (whole.isUndefined()) {
        // Not JSON: nothing can be read out of it.
        FUZZ_CHECK(statusValue.isUndefined() && item.isUndefined());
    } else {
        FUZZ_CHECK(whole.isArray() && whole.toArray().size() == 1);
        const QJsonValue root = whole.toArray().first();
        FUZZ_CHECK(root.isObject() || root.isArray());
        if (root.isArray()) {
            FUZZ_CHECK(statusValue.isUndefined() && item.isUndefined());
        }
    }

    const QString status = ServerAnswer::status(answer);
    FUZZ_CHECK(status == JsonValues::text(statusValue));
    FUZZ_CHECK(ServerAnswer::isSuccess(answer) == (status == QLatin1String("1")));
    checkTypedReading(statusValue);

    const QList<QJsonObject> records = JsonValues::records(item);
    FUZZ_CHECK(item.isArray() ? records.size() <= item.toArray().size() : records.isEmpty());
    const QJsonObject last = JsonValues::lastRecord(item);
    FUZZ_CHECK(records.isEmpty() ? last.isEmpty() : last == records.last());
    for (const QJsonObject& record : records) {
        for (auto field = record.constBegin(); field != record.constEnd(); ++field) {
            checkTypedReading(field.value());
        }
    }
    return 0;
}
