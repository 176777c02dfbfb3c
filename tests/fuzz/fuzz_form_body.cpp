// The form body of every request and the escaped address of a link: whatever the texts (any
// UTF-16, unpaired surrogates included), decoding gives back their UTF-8 exactly.
#include "FuzzCheck.h"

#include "Platform/System/FormBody.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QSet>

namespace {

// Any UTF-16 text, not only valid Unicode.
QString utf16Text(FuzzedDataProvider& provider)
{
    const std::string bytes = provider.ConsumeRandomLengthString(64);
    return QString(reinterpret_cast<const QChar*>(bytes.data()), static_cast<qsizetype>(bytes.size() / 2));
}

bool isFormBodyByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '%' || c == '=' || c == '&';
}

void checkFormBody(const FormFields& fields)
{
    const QByteArray body = fields.encoded();
    for (const char c : body) {
        FUZZ_CHECK(isFormBodyByte(c));
    }
    // What a server reads: pairs split at "&", name and value at the first "=", each
    // percent-decoded.
    const QList<QByteArray> pairs = body.isEmpty() ? QList<QByteArray>() : body.split('&');
    FUZZ_CHECK(pairs.size() == fields.entries().size());
    QSet<QString> names;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const qsizetype equals = pairs[i].indexOf('=');
        FUZZ_CHECK(equals >= 0);
        const auto& [name, value] = fields.entries()[i];
        FUZZ_CHECK(QByteArray::fromPercentEncoding(pairs[i].left(equals)) == name.toUtf8());
        FUZZ_CHECK(QByteArray::fromPercentEncoding(pairs[i].mid(equals + 1)) == value.toUtf8());
        FUZZ_CHECK(!names.contains(name));
        names.insert(name);
    }
}

void checkAddress(const QString& address)
{
    const QByteArray escaped = escapeAddressForUrl(address);
    for (const char c : escaped)
        FUZZ_CHECK(isEscapedAddressByte(c));
    FUZZ_CHECK(QByteArray::fromPercentEncoding(escaped) == address.toUtf8());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    FormFields fields;
    // Names from a small set, so that a field is often set again.
    const int count = provider.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < count; ++i) {
        const QString name = provider.ConsumeBool() ? QStringLiteral("p%1").arg(provider.ConsumeIntegralInRange(0, 3))
                                                    : utf16Text(provider);
        const QString value = utf16Text(provider);
        fields.set(name, value);
        FUZZ_CHECK(fields.contains(name) && fields.value(name) == value);
    }
    checkFormBody(fields);
    checkAddress(utf16Text(provider));
    return 0;
}
