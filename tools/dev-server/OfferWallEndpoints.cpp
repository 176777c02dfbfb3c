/*
 * Installs two offer-wall routes on the server: a POST that credits points to the user bound to a
 * device, and a GET that reads that user's balance on one network. Both check their inputs, refuse
 * with HTTP 400 and status "0" when something is missing or malformed, and otherwise answer status
 * "1" with the balance as text.
 */
#include "OfferWallEndpoints.h"

#include "FormFields.h"

#include <httplib.h>

namespace {

void refuse(httplib::Response& response)
{
    response.status = 400;
    JsonAnswer::send(response, JsonAnswer::status("0"));
}

void sendBalance(httplib::Response& response, qint64 balance)
{
    QJsonObject answer = JsonAnswer::status("1");
    answer.insert(QStringLiteral("balance"), JsonAnswer::number(balance));
    JsonAnswer::send(response, answer);
}

} // namespace

namespace OfferWallEndpoints {

void install(httplib::Server& server, DemoStore& store, const RequestLog& log)
{
    server.Post("/offerwall/credit", [&store, &log](const httplib::Request& request, httplib::Response& response) {
        log.note(QStringLiteral("offerwall/credit"));
        const FormFields fields = FormFields::parse(request.body);
        // A malformed network field becomes 0 before the table lookup, and a null lookup result is
        // refused below.
        const NetworkInfo* network = NetworkTable::byIndex(static_cast<int>(positiveNumber(fields.value("network"))));
        const QString uid = fields.value("uid");
        const qint64 points = positiveNumber(fields.value("points"));
        if (!network || uid.isEmpty() || points == 0) {
            refuse(response);
            return;
        }
        // The offer field is optional; when it is missing, the task entry gets an empty name.
        sendBalance(response, store.credit(uid, *network, points, fields.value("offer")));
    });

    // Here the parameters come from the query string, not from a form body.
    server.Get("/offerwall/balance", [&store, &log](const httplib::Request& request, httplib::Response& response) {
        log.note(QStringLiteral("offerwall/balance"));
        const NetworkInfo* network = NetworkTable::byIndex(
            static_cast<int>(positiveNumber(QString::fromStdString(request.get_param_value("network")))));
        const QString uid = QString::fromStdString(request.get_param_value("uid"));
        if (!network || uid.isEmpty()) {
            refuse(response);
            return;
        }
        // A device bound to nobody answers status "1" with balance 0, not an error.
        sendBalance(response, store.balance(uid, *network));
    });
}

} // namespace OfferWallEndpoints
