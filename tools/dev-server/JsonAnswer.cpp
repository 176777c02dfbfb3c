/*
 * Builds and sends the dev server's JSON answers and writes request and feedback lines to stdout.
 * The answer helpers keep every value a text, and RequestLog trims logged text to a single
 * printable line before printing it.
 */
#include "JsonAnswer.h"

#include <QJsonDocument>

#include <httplib.h>

#include <cstdio>

namespace JsonAnswer {

QJsonObject status(const char* status)
{
    return QJsonObject{{QStringLiteral("status"), QString::fromLatin1(status)}};
}

QString number(qint64 value)
{
    return QString::number(value);
}

void send(httplib::Response& response, const QJsonObject& answer)
{
    response.set_content(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(),
                         "application/json; charset=utf-8");
}

} // namespace JsonAnswer

namespace {

// Text from a request, kept to one printable line of at most `limit` characters.
QString printableLine(const QString& text, qsizetype limit)
{
    QString line;
    for (const QChar c : text.left(limit)) {
        // Newlines and other non-printable characters become '?', so text taken from a request
        // cannot split one log entry into several lines.
        line += c.isPrint() ? c : QChar(u'?');
    }
    return line;
}

void printLine(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    // Flushed after each line so the output shows up at once, even when stdout is a pipe.
    std::fflush(stdout);
}

} // namespace

void RequestLog::note(const QString& what) const
{
    if (m_enabled) {
        printLine(printableLine(what, 60));
    }
}

void RequestLog::feedback(const QString& suggestion, const QString& contact) const
{
    // Printed whether or not logging is enabled; the suggestion is cut to 2000 characters and the
    // contact to 60.
    printLine(QStringLiteral("feedback from %1: %2").arg(printableLine(contact, 60), printableLine(suggestion, 2000)));
}
