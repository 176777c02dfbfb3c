/*
 * Small helpers: the local time as "yyyy-MM-dd HH:mm:ss", an empty NAT address, and a URL
 * normaliser that trims spaces and tabs and forces a chosen scheme.
 */
#include "General/ClassMethods.h"

#include "General/JsonValues.h"

#include <QDateTime>

QString ClassMethods::stringFromDate()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString ClassMethods::QuerySynchronousNatIP(const QString& /*address*/)
{
    return JsonValues::emptyText();
}

QString ClassMethods::smartURLForString(const QString& text, const QString& scheme)
{
    if (text.isNull()) {
        return {};
    }
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto isBlankOrTab = [](QChar c) { return c == u' ' || c == u'\t'; };
    // Only spaces and tabs are trimmed, so newlines and other whitespace stay in the text.
    while (begin < end && isBlankOrTab(text.at(begin))) {
        ++begin;
    }
    while (end > begin && isBlankOrTab(text.at(end - 1))) {
        --end;
    }
    const QString trimmed = JsonValues::emptyText() + text.mid(begin, end - begin);
    if (trimmed.isEmpty()) {
        return trimmed;
    }
    const qsizetype separator = trimmed.indexOf(QLatin1String("://"));
    if (separator < 0) {
        return scheme + QLatin1String("://") + trimmed;
    }
    if (trimmed.left(separator) == scheme) {
        return trimmed;
    }
    return scheme + QLatin1String("://") + trimmed.mid(separator + 3);
}
