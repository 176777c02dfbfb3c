/*
 * Builds a throwaway certificate authority with OpenSSL and issues server TLS identities signed by
 * it. Every key is a fresh P-256 EC key. makeCertificate fills one X.509 v3 certificate from a
 * CertificateRequest, either self-signed or signed by an issuer, and toPem turns certificates and
 * keys into PEM text. OpenSSL objects live in unique_ptrs with matching free functions, and any
 * failing step ends the process through require, naming the step.
 */
#include "support/TestCertificates.h"

#include <QHostAddress>
#include <QList>
#include <QtGlobal>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <utility>

namespace {

struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioFree
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

void require(bool ok, const char* step)
{
    if (!ok) {
        qFatal("TestCertificateAuthority: %s failed", step);
    }
}

Key newKey()
{
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    require(key != nullptr, "key generation");
    return key;
}

// Offsets in seconds, the unit X509_gmtime_adj takes.
constexpr long hour = 3600;
constexpr long day = 24 * hour;

struct CertificateRequest
{
    QString commonName;
    EVP_PKEY* subjectKey = nullptr;
    X509* issuer = nullptr; // none: self-signed
    EVP_PKEY* issuerKey = nullptr;
    // By default valid from one hour before now until one day after now.
    long notBeforeFromNow = -hour;
    long notAfterFromNow = day;
    QList<std::pair<int, QByteArray>> extensions; // NID and value in the openssl.cnf syntax
};

Certificate makeCertificate(const CertificateRequest& request)
{
    Certificate certificate(X509_new());
    X509* const cert = certificate.get();
    // Version value 2 is X.509 v3, the version that carries extensions.
    require(cert != nullptr && X509_set_version(cert, 2) == 1, "certificate version");

    BIGNUM* serial = BN_new();
    // A random number of at most 63 bits, so the serial is positive and fits in eight bytes.
    require(serial != nullptr && BN_rand(serial, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1
                && BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert)) != nullptr,
            "serial number");
    BN_free(serial);

    require(X509_gmtime_adj(X509_getm_notBefore(cert), request.notBeforeFromNow) != nullptr
                && X509_gmtime_adj(X509_getm_notAfter(cert), request.notAfterFromNow) != nullptr,
            "validity");

    X509_NAME* subject = X509_get_subject_name(cert);
    const QByteArray commonName = request.commonName.toUtf8();
    require(X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                       reinterpret_cast<const unsigned char*>(commonName.constData()),
                                       static_cast<int>(commonName.size()), -1, 0)
                == 1,
            "subject");
    // Without an issuer, the certificate names itself as issuer and is signed below with its own
    // key.
    X509* const issuer = request.issuer != nullptr ? request.issuer : cert;
    require(X509_set_issuer_name(cert, X509_get_subject_name(issuer)) == 1, "issuer");
    require(X509_set_pubkey(cert, request.subjectKey) == 1, "public key");

    X509V3_CTX context;
    // The context gives the extensions the issuer and the subject, from which the "hash" and
    // "keyid:always" key identifiers are computed.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : request.extensions) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData());
        require(extension != nullptr && X509_add_ext(cert, extension, -1) == 1, "extension");
        // X509_add_ext stores its own copy, so this one is freed each time.
        X509_EXTENSION_free(extension);
    }

    EVP_PKEY* const signingKey = request.issuerKey != nullptr ? request.issuerKey : request.subjectKey;
    require(X509_sign(cert, signingKey, EVP_sha256()) > 0, "signature");
    return certificate;
}

template <class Write>
QByteArray toPem(Write write)
{
    Bio bio(BIO_new(BIO_s_mem()));
    // The writer must return 1. The memory BIO owns the text until bio is freed, so the QByteArray
    // copies it first.
    require(bio != nullptr && write(bio.get()) == 1, "PEM encoding");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

QByteArray certificateToPem(X509* certificate)
{
    return toPem([certificate](BIO* bio) { return PEM_write_bio_X509(bio, certificate); });
}

QByteArray subjectAltNames(const QStringList& hostNames)
{
    QStringList entries;
    for (const QString& name : hostNames) {
        const bool isAddress = !QHostAddress(name).isNull();
        entries.append((isAddress ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + name);
    }
    return entries.join(QLatin1Char(',')).toUtf8();
}

} // namespace

struct TestCertificateAuthority::Private
{
    Key key;
    Certificate certificate;
};

// Self-signed, valid from an hour ago for seven days, with critical CA and certificate-signing
// usage.
TestCertificateAuthority::TestCertificateAuthority(const QString& commonName)
    : d(std::make_unique<Private>())
{
    d->key = newKey();
    CertificateRequest request;
    request.commonName = commonName;
    request.subjectKey = d->key.get();
    request.notAfterFromNow = 7 * day;
    request.extensions = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,keyCertSign,cRLSign"},
        {NID_subject_key_identifier, "hash"},
    };
    d->certificate = makeCertificate(request);
}

TestCertificateAuthority::~TestCertificateAuthority() = default;

QByteArray TestCertificateAuthority::certificatePem() const
{
    return certificateToPem(d->certificate.get());
}

// Each call makes a new key and a certificate signed by this CA, with the first host name as
// common name (empty when the list is empty). Expired puts the validity window from two days ago
// to one day ago.
TlsIdentity TestCertificateAuthority::issueServerCertificate(const QStringList& hostNames, Validity validity) const
{
    const Key key = newKey();
    CertificateRequest request;
    request.commonName = hostNames.value(0);
    request.subjectKey = key.get();
    request.issuer = d->certificate.get();
    request.issuerKey = d->key.get();
    if (validity == Validity::Expired) {
        request.notBeforeFromNow = -2 * day;
        request.notAfterFromNow = -day;
    }
    request.extensions = {
        {NID_basic_constraints, "critical,CA:FALSE"},
        {NID_key_usage, "critical,digitalSignature"},
        {NID_ext_key_usage, "serverAuth"},
        {NID_subject_alt_name, subjectAltNames(hostNames)},
        {NID_subject_key_identifier, "hash"},
        {NID_authority_key_identifier, "keyid:always"},
    };
    const Certificate certificate = makeCertificate(request);

    TlsIdentity identity;
    identity.certificatePem = certificateToPem(certificate.get());
    identity.privateKeyPem = toPem([&key](BIO* bio) {
        // The private key is written unencrypted, with no cipher and no passphrase.
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return identity;
}
