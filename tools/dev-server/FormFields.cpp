/*
 * Splits a form-encoded body into decoded name/value pairs and checks whether a field holds a
 * positive 32-bit count.
 */
#include "FormFields.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <limits>

namespace {

QString decoded(QByteArray part)
{
    // '+' is replaced before percent-decoding, so a literal plus sent as %2B stays a plus.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
}

} // namespace

FormFields FormFields::parse(const std::string& body)
{
    FormFields fields;
    const QList<QByteArray> pairs = QByteArray::fromStdString(body).split('&');
    for (const QByteArray& pair : pairs) {
        // Empty pieces from "a=1&&b=2" or a trailing & are skipped, and a piece without '='
        // becomes a field with an empty value.
        if (pair.isEmpty()) {
            continue;
        }
        const qsizetype equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        fields.m_values.insert(decoded(name), decoded(value));
    }
    return fields;
}

qint64 positiveNumber(const QString& text)
{
    const bool digitsOnly = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    bool ok = false;
    const qint64 value = digitsOnly ? text.toLongLong(&ok) : 0;
    // toLongLong fails for digit strings too long for 64 bits, and the 32-bit check rejects ones
    // such as 99999999999; both give 0.
    return ok && value <= std::numeric_limits<qint32>::max() ? value : 0;
}
