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

void RequestLog::note(const QString& what) const
{
    if (!m_enabled) {
        return;
    }
    // The action comes from the request: keep the line printable and short.
    QString line;
    for (const QChar c : what.left(60)) {
        line += c.isPrint() ? c : QChar(u'?');
    }
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}
