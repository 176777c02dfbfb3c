#pragma once

#include <QByteArray>

class HttpRequest;

// Runs the attempts of one request on the calling thread, on that thread's own libcurl multi
// handle. The handle lives as long as the thread, so the requests of one thread reuse their
// connections.
class HttpTransfer
{
public:
    static void run(HttpRequest& request);

    // Makes the poll of the given multi handle return at once; safe from any thread.
    static void wake(void* multiHandle);

    // Certificate authorities (PEM) to verify servers against instead of the system's; empty
    // for the system's. Applies to the attempts that start afterwards.
    static void setTrustedCertificates(const QByteArray& pem);
};
