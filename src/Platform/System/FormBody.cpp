/*
 * Builds form-encoded request bodies and escapes text for use in URLs. `FormFields` keeps
 * name/value pairs in insertion order with each name at most once, and `encoded` joins the escaped
 * pairs as name=value separated by '&'. `escapeComponent` percent-escapes every UTF-8 byte other
 * than letters, digits and "-._". `escapeAddressForUrl` escapes only control bytes, space,
 * non-ASCII bytes and a fixed set of characters, so URL separators such as '/', '?', '&', '=' and
 * ':' pass through unchanged.
 */
#include "Platform/System/FormBody.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendEscapedByte(QByteArray& out, unsigned char byte)
{
    out.append('%');
    // High nibble then low nibble, in upper case: byte 0x20 becomes "%20".
    out.append(kHexDigits[byte >> 4]);
    out.append(kHexDigits[byte & 0x0F]);
}

bool standsInFormComponent(unsigned char c)
{
    // Space is not in this set, so it becomes "%20", never '+'.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_';
}

bool mustEscapeInAddress(unsigned char c)
{
    // This range covers control bytes, space, DEL and every byte of a multi-byte UTF-8 sequence.
    if (c <= 0x20 || c >= 0x7F) {
        return true;
    }
    switch (c) {
    case '"':
    case '%':
    case '<':
    case '>':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
        return true;
    default:
        return false;
    }
}

} // namespace

void FormFields::set(const QString& name, const QString& value)
{
    // Linear search: setting an existing name replaces its value in place, so its position in the
    // body stays the same.
    for (auto& entry : m_entries) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({name, value});
}

QString FormFields::value(const QString& name) const
{
    for (const auto& entry : m_entries) {
        if (entry.first == name) {
            return entry.second;
        }
    }
    // A missing name gives an empty string, just as an empty value does; `contains` tells the two
    // apart.
    return {};
}

bool FormFields::contains(const QString& name) const
{
    for (const auto& entry : m_entries) {
        if (entry.first == name) {
            return true;
        }
    }
    return false;
}

QByteArray FormFields::escapeComponent(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // In the worst case every byte becomes three.
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (standsInFormComponent(c)) {
            out.append(ch);
        } else {
            appendEscapedByte(out, c);
        }
    }
    return out;
}

QByteArray FormFields::encoded() const
{
    QByteArray body;
    for (const auto& [name, value] : m_entries) {
        // '&' goes only between pairs, so no fields give an empty body.
        if (!body.isEmpty()) {
            body.append('&');
        }
        // For example, `set("a b", "x&y")` encodes as "a%20b=x%26y".
        body.append(escapeComponent(name));
        body.append('=');
        body.append(escapeComponent(value));
    }
    return body;
}

QByteArray FormFields::contentType()
{
    return QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8");
}

QByteArray escapeAddressForUrl(const QString& address)
{
    const QByteArray utf8 = address.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (mustEscapeInAddress(c)) {
            appendEscapedByte(out, c);
        } else {
            out.append(ch);
        }
    }
    return out;
}
