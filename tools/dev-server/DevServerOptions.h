#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks of the dev server.
struct DevServerOptions
{
    QString bindAddress = QStringLiteral("127.0.0.1");
    int port = 18080; // 0: any free port, announced in the "listening" line
    QString upgradeVersion; // empty: the version answer offers nothing
    QString upgradeUrl;
    bool upgradeForced = false;
    bool accountMode = false; // points bound to accounts: the application asks for a login
    bool verbose = false;

    // Reads the arguments after the program name. On a mistake returns nothing and puts a
    // message for the user into *error; --help gives nothing with an empty error.
    static std::optional<DevServerOptions> parse(const QStringList& arguments, QString* error);
    static QString usage();
};

// The server answers to this machine only: it keeps no secrets, yet it takes cash-outs and
// profile changes from anyone who reaches it.
bool isLoopbackAddress(const QString& address);
