// taskwall-dev-server: a demo app server for trying the application end to end. It answers the
// application's actions from data kept in memory, serves the help and contact pages, and takes
// the simulated offer walls' credits (see OfferWallEndpoints.h). It listens on loopback only.

#include "DemoPages.h"
#include "DemoStore.h"
#include "DevServerOptions.h"
#include "JsonAnswer.h"
#include "OfferWallEndpoints.h"
#include "ProtocolHandlers.h"

#include <QStringList>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>

namespace {

QString hostForUrl(const QString& address)
{
    return address.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(address) : address;
}

void printError(const QString& text)
{
    std::fputs(("taskwall-dev-server: " + text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    QString error;
    const std::optional<DevServerOptions> parsed = DevServerOptions::parse(arguments, &error);
    if (!parsed) {
        if (!error.isEmpty()) {
            printError(error);
        }
        std::fputs(DevServerOptions::usage().toUtf8().constData(), error.isEmpty() ? stdout : stderr);
        return error.isEmpty() ? 0 : 1;
    }
    const DevServerOptions options = *parsed;

    // SIGINT and SIGTERM are taken by one waiting thread, never by a handler, so that stopping
    // the server happens in ordinary code. The mask is set before any thread exists, so that
    // every thread inherits it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    DemoStore store;
    const RequestLog log(options.verbose);
    ProtocolHandlers protocol(store, options, log);
    httplib::Server server;
    // One request per connection: stop() then returns at once instead of waiting for idle
    // keep-alive connections (the web view keeps them open).
    server.set_keep_alive_max_count(1);
    // httplib also sets SO_REUSEPORT by default, which lets a second server bind a port that is
    // already listening; a busy port must be refused instead.
    server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    protocol.install(server);
    DemoPages::install(server, log);
    OfferWallEndpoints::install(server, store, log);

    const std::string host = options.bindAddress.toStdString();
    const int port = options.port == 0 ? server.bind_to_any_port(host)
                                       : (server.bind_to_port(host, options.port) ? options.port : -1);
    if (port <= 0) {
        printError(QStringLiteral("cannot listen on %1 port %2: the port is busy or the address is not available")
                       .arg(options.bindAddress)
                       .arg(options.port));
        return 2;
    }
    std::printf("taskwall dev server listening on http://%s:%d\n", hostForUrl(options.bindAddress).toUtf8().constData(),
                port);
    std::fflush(stdout);

    std::atomic_bool listening = true;
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // A signal that comes before listen_after_bind() has started would be lost on a single
        // stop(): repeat until the listening loop has ended.
        while (listening) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    server.listen_after_bind();
    listening = false;
    // The loop may also end without a signal (a failed accept): wake the waiter.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    return 0;
}
