#pragma once

#include <QJsonObject>
#include <QString>

namespace httplib {
struct Response;
}

// Every answer of the dev server is a JSON object whose values are texts (the client reads texts).
namespace JsonAnswer {

QJsonObject status(const char* status);
QString number(qint64 value);
void send(httplib::Response& response, const QJsonObject& answer);

} // namespace JsonAnswer

// One line per request on stdout, only when asked for; never a field value, so no password
// digest or signature can end up there. Feedback is the exception: its text and contact are
// what the operator wants to read, so every suggestion gets its line.
class RequestLog
{
public:
    explicit RequestLog(bool enabled) : m_enabled(enabled) {}
    void note(const QString& what) const;
    void feedback(const QString& suggestion, const QString& contact) const;

private:
    bool m_enabled;
};
