#pragma once

#include "DemoStore.h"
#include "DevServerOptions.h"
#include "FormFields.h"
#include "JsonAnswer.h"

#include <QJsonObject>

namespace httplib {
class Server;
}

// The application's actions: POST "<any path>/quenbrix.php?act=<action>" with a form body,
// answered with the JSON envelope {"status": ..., "item": [...]}.
class ProtocolHandlers
{
public:
    ProtocolHandlers(DemoStore& store, const DevServerOptions& options, const RequestLog& log);

    void install(httplib::Server& server);

private:
    QJsonObject answer(const QString& action, const FormFields& fields);
    // Every action takes the form, used or not, so that one table can dispatch them.
    QJsonObject configuration(const FormFields& fields);
    QJsonObject userByDevice(const FormFields& fields);
    QJsonObject userLogin(const FormFields& fields);
    QJsonObject userRegister(const FormFields& fields);
    QJsonObject deviceReport(const FormFields& fields);
    QJsonObject versionInfo(const FormFields& fields);
    QJsonObject pointInfo(const FormFields& fields);
    QJsonObject spend(const FormFields& fields);
    QJsonObject exchangeList(const FormFields& fields);
    QJsonObject taskList(const FormFields& fields);
    QJsonObject suggestion(const FormFields& fields);
    QJsonObject accountInfo(const FormFields& fields);

    DemoStore& m_store;
    const DevServerOptions& m_options;
    const RequestLog& m_log;
};
