#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// What a TLS server presents: its certificate and private key, in PEM.
struct TlsIdentity
{
    QByteArray certificatePem;
    QByteArray privateKeyPem;
};

// A certificate authority made in memory for one test process (P-256 keys, SHA-256
// signatures). Made at run time rather than kept in the repository: nothing expires, and no
// private key is committed.
class TestCertificateAuthority
{
public:
    explicit TestCertificateAuthority(const QString& commonName);
    ~TestCertificateAuthority();

    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    QByteArray certificatePem() const;

    enum class Validity { Current, Expired };
    // A server certificate for these names: an IP address becomes an IP entry of the subject
    // alternative names, anything else a DNS entry.
    TlsIdentity issueServerCertificate(const QStringList& hostNames, Validity validity = Validity::Current) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
