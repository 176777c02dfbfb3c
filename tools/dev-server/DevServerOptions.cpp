/*
 * Parses the dev server's command line into DevServerOptions and checks that the bind address is a
 * loopback one. parse walks the arguments once, consuming the values that follow options which
 * take them, and stops at the first problem with a message in *error; usage supplies the help
 * text.
 */
#include "DevServerOptions.h"

#include <arpa/inet.h>

QString DevServerOptions::usage()
{
    return QStringLiteral(
        "usage: taskwall-dev-server [--port 18080] [--bind 127.0.0.1]\n"
        "                           [--offer-upgrade VERSION URL] [--forced] [--verbose]\n"
        "                           [--account-mode]\n"
        "  --port N                  port to listen on (0 picks a free one)\n"
        "  --bind ADDRESS            loopback address to listen on\n"
        "  --offer-upgrade VERSION URL  the version answer offers VERSION at URL\n"
        "  --forced                  the offered upgrade is forced\n"
        "  --account-mode            points belong to accounts, not devices: log in or register\n"
        "  --verbose                 print the action of every request\n");
}

std::optional<DevServerOptions> DevServerOptions::parse(const QStringList& arguments, QString* error)
{
    DevServerOptions options;
    // Cleared first, so an empty result together with an empty error means that --help was asked
    // for.
    error->clear();
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Counts the arguments after this one; an option whose values are missing falls through to
        // the unknown-or-incomplete branch. Example: the list ["--port"] gives valuesLeft 0.
        const auto valuesLeft = arguments.size() - 1 - i;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            return std::nullopt;
        }
        if (argument == QLatin1String("--port") && valuesLeft >= 1) {
            bool ok = false;
            // toInt with ok rejects text such as "80x"; the range check then rejects negative and
            // too-large numbers.
            options.port = arguments.at(++i).toInt(&ok);
            if (!ok || options.port < 0 || options.port > 65535) {
                *error = QStringLiteral("--port needs a number from 0 to 65535");
                return std::nullopt;
            }
        } else if (argument == QLatin1String("--bind") && valuesLeft >= 1) {
            options.bindAddress = arguments.at(++i);
            if (!isLoopbackAddress(options.bindAddress)) {
                *error = QStringLiteral("--bind takes a loopback address (127.x.x.x, ::1 or localhost)");
                return std::nullopt;
            }
        } else if (argument == QLatin1String("--offer-upgrade") && valuesLeft >= 2) {
            // Takes the next two arguments in order, and both must be non-empty.
            options.upgradeVersion = arguments.at(++i);
            options.upgradeUrl = arguments.at(++i);
            if (options.upgradeVersion.isEmpty() || options.upgradeUrl.isEmpty()) {
                *error = QStringLiteral("--offer-upgrade needs a non-empty VERSION and URL");
                return std::nullopt;
            }
        } else if (argument == QLatin1String("--forced")) {
            // --forced may come before or after --offer-upgrade; the pairing is checked once the
            // loop is done.
            options.upgradeForced = true;
        } else if (argument == QLatin1String("--account-mode")) {
            options.accountMode = true;
        } else if (argument == QLatin1String("--verbose")) {
            options.verbose = true;
        } else {
            *error = QStringLiteral("unknown or incomplete option: %1").arg(argument);
            return std::nullopt;
        }
    }
    if (options.upgradeForced && options.upgradeVersion.isEmpty()) {
        *error = QStringLiteral("--forced needs --offer-upgrade");
        return std::nullopt;
    }
    return options;
}

bool isLoopbackAddress(const QString& address)
{
    if (address == QLatin1String("localhost")) {
        return true;
    }
    const QByteArray text = address.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    // Otherwise the text must parse as IPv6 and be ::1; every other text, including host names
    // other than localhost, is refused.
    return inet_pton(AF_INET6, text.constData(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}
