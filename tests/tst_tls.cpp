// https through the request layer: a server whose certificate does not verify is refused without
// a byte of the request reaching it, in the clear or otherwise; a trusted one answers, also as
// the server of a whole launch.
#include "Platform/System/HttpRequest.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"
#include "support/AppHarness.h"
#include "support/LoopbackAppServer.h"
#include "support/TestCertificates.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"


#include <memory>

namespace {

// The trusted certificates are issued for this host name, except the one made for another name.
const QString kLocalHost = QStringLiteral("127.0.0.1");
// Stands for the secret a request carries: the password digest.
const QString kDigest = QStringLiteral("0123456789abcdef0123456789abcdef");

// These are three ways a server certificate fails verification. Q_DECLARE_METATYPE below lets the
// refusal test use them as a data column.
enum class Presented { UntrustedAuthority, OtherHostName, Expired };

struct Outcome
{
    int finished = 0;
    int failed = 0;
    // The sum lets QTRY wait for whichever callback comes first. The tests then expect exactly one
    // of the two counts to be 1.
    int calls() const { return finished + failed; }
};

// Each callback holds its own shared_ptr copy, so the counts stay alive as long as the callbacks
// or the test keep one.
std::shared_ptr<Outcome> observe(const HttpRequestPtr& request)
{
    auto outcome = std::make_shared<Outcome>();
    request->setDidFinishCallback([outcome](HttpRequest*) { ++outcome->finished; });
    request->setDidFailCallback([outcome](HttpRequest*) { ++outcome->failed; });
    return outcome;
}

HttpRequestPtr loginRequest(const QString& baseUrl)
{
    HttpRequestPtr request = HttpRequest::create(QUrl(baseUrl + QStringLiteral("/quenbrix.php?act=userLogin")));
    request->addPostValue(QStringLiteral("puseract"), QStringLiteral("小明"));
    request->addPostValue(QStringLiteral("puserpwd"), kDigest);
    // Two seconds is well below the 10-second waits used for completion below.
    request->setTimeOutSeconds(2.0);
    return request;
}

} // namespace

// Needed for QTest::addColumn<Presented> and QFETCH to accept the enum.
Q_DECLARE_METATYPE(Presented)

class TestTls : public QObject
{
    Q_OBJECT

private:
    // One authority serves the whole run. trustedIdentity and the failing cases issue their
    // certificates from it.
    std::unique_ptr<TestCertificateAuthority> m_trusted;

    // Each call issues a new certificate for 127.0.0.1.
    TlsIdentity trustedIdentity() const { return m_trusted->issueServerCertificate({kLocalHost}); }

private slots:
    void initTestCase()
    {
        m_trusted = std::make_unique<TestCertificateAuthority>(QStringLiteral("taskwall test authority"));
        // This is installed once for all test functions, so only certificates from this authority
        // can verify.
        HttpRequest::setTrustedCertificatesForTesting(m_trusted->certificatePem());
    }

    void cleanupTestCase()
    {
        // Pending requests are shut down before trust is reset.
        HttpRequest::shutdownAll();
        HttpRequest::setTrustedCertificatesForTesting({});
    }

    void certificateThatDoesNotVerifyIsRefused_data()
    {
        QTest::addColumn<Presented>("presented");
        QTest::newRow("authority not trusted") << Presented::UntrustedAuthority;
        QTest::newRow("certificate for another host name") << Presented::OtherHostName;
        QTest::newRow("expired certificate") << Presented::Expired;
    }
    void certificateThatDoesNotVerifyIsRefused()
    {
        QFETCH(Presented, presented);
        // A second authority that the request layer was never told to trust.
        const TestCertificateAuthority untrusted(QStringLiteral("someone else's authority"));
        TlsIdentity identity;
        switch (presented) {
        case Presented::UntrustedAuthority:
            identity = untrusted.issueServerCertificate({kLocalHost});
            break;
        case Presented::OtherHostName:
            // The authority is trusted, but the certificate is for a name that does not match
            // 127.0.0.1.
            identity = m_trusted->issueServerCertificate({QStringLiteral("app.example.org")});
            break;
        case Presented::Expired:
            identity = m_trusted->issueServerCertificate({kLocalHost}, TestCertificateAuthority::Validity::Expired);
            break;
        }
        LoopbackAppServer server(identity);
        server.setAnswer(QStringLiteral("userLogin"), ScriptedAnswer::json(QByteArray(R"({"status":"1"})")));

        HttpRequestPtr request = loginRequest(server.baseUrl());
        const auto outcome = observe(request);
        request->startAsynchronous();
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls(), 1, 10000);

        QCOMPARE(outcome->failed, 1);
        QCOMPARE(request->error(), HttpRequest::Error::ConnectionFailed);
        // A single attempt means the refusal led to no retry.
        QCOMPARE(request->attemptCount(), 1);
        QVERIFY(request->responseData().isEmpty());
        QCOMPARE(server.tlsHandshakeCount(), 1); // it was the certificate that failed, not the connection
        // With no request over TLS and none in clear text, none of the login fields reached the
        // server.
        QCOMPARE(server.requestCount(), 0);
        QCOMPARE(server.clearTextRequestCount(), 0);
    }

    // What the refusals above would show, had the layer fallen back to plain http.
    void plainHttpToTheTlsServerIsSeenAsClearText()
    {
        LoopbackAppServer server(trustedIdentity());
        QString plainUrl = server.baseUrl();
        // Same host and port, but the request is plain http to a server that expects TLS.
        plainUrl.replace(QStringLiteral("https://"), QStringLiteral("http://"));

        HttpRequestPtr request = loginRequest(plainUrl);
        request->startSynchronous();

        QVERIFY(request->failed());
        // The server counts clear-text arrivals, which is what gives the zero checks in the other
        // tests their meaning.
        QCOMPARE(server.clearTextRequestCount(), 1);
        QCOMPARE(server.tlsHandshakeCount(), 0);
        QCOMPARE(server.requestCount(), 0);
    }

    void trustedServerAnswers()
    {
        LoopbackAppServer server(trustedIdentity());
        const QByteArray answer = R"({"status":"1","UserId":"7","item":[{"NickName":"小明"}]})";
        server.setAnswer(QStringLiteral("userLogin"), ScriptedAnswer::json(answer));

        HttpRequestPtr request = loginRequest(server.baseUrl());
        const auto outcome = observe(request);
        request->startAsynchronous();
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls(), 1, 10000);

        QCOMPARE(outcome->finished, 1);
        QCOMPARE(request->responseStatusCode(), 200);
        QCOMPARE(request->responseData(), answer);
        const QList<RecordedRequest> received = server.requests(QStringLiteral("userLogin"));
        QCOMPARE(received.size(), 1);
        // Both form fields arrive intact over TLS, the non-ASCII account name included.
        QCOMPARE(received.first().fields.value(QStringLiteral("puseract")), QStringLiteral("小明"));
        QCOMPARE(received.first().fields.value(QStringLiteral("puserpwd")), kDigest);
        QCOMPARE(server.clearTextRequestCount(), 0);
    }

    // The built-in server, or the one the configuration names, speaks https: the launch
    // configures, shows its tabs and logs in through it.
    void launchThroughAnHttpsServer_data()
    {
        QTest::addColumn<bool>("builtIn");
        QTest::newRow("built-in server") << true;
        QTest::newRow("configured server") << false;
    }
    void launchThroughAnHttpsServer()
    {
        QFETCH(bool, builtIn);
        AppHarness harness;
        LoopbackAppServer https(trustedIdentity());
        const ScriptedAnswer configuration = ScriptedAnswer::json(TestSettings::envelope(
            TestSettings::configurationRecord({{"isUseServer", "1"}, {"isUnKeepPoint", "1"}, {"PointUnit", "钻石"}})));
        // In the built-in row, the https server is the default server and answers queryAppEnable
        // itself. In the other row, the harness's own server answers queryAppEnable with a
        // ServerUrl that points at the https server, which then answers queryAppInfo with the
        // point unit.
        if (builtIn) {
            harness.settings().defaultServerUrl = https.baseUrl();
            https.setAnswer(QStringLiteral("queryAppEnable"), configuration);
        } else {
            harness.server().setAnswer(
                QStringLiteral("queryAppEnable"),
                ScriptedAnswer::json(TestSettings::envelope(TestSettings::configurationRecord(
                    {{"isUseServer", "1"}, {"isUnKeepPoint", "1"}, {"ServerUrl", https.baseUrl()}}))));
            https.setAnswer(QStringLiteral("queryAppInfo"), configuration);
        }
        https.setAnswer(QStringLiteral("queryUserInfo"),
                        ScriptedAnswer::json(QByteArray(R"({"status":"1","UserId":"7"})")));
        // Any action not scripted above gets a plain success answer.
        https.setFallbackAnswer(ScriptedAnswer::json(QByteArray(R"({"status":"1"})")));

        harness.launch();

        QVERIFY(AppDelegate::checkPointAvailed());
        QVERIFY(qobject_cast<TabBarController*>(harness.window()->rootViewController()) != nullptr);
        // In both rows the point name can only come from the configuration served by the https
        // server.
        QCOMPARE(harness.app()->strPointName(), QStringLiteral("钻石"));
        const QString configurationAction = builtIn ? QStringLiteral("queryAppEnable") : QStringLiteral("queryAppInfo");
        // In each row the configuration was fetched from the https server exactly once.
        QCOMPARE(https.requestCount(configurationAction), 1);
        // The login completes asynchronously after launch, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(harness.app()->commonUserInfo()->common_userIsOnlineStatus(), 5000);
        QCOMPARE(harness.app()->commonUserInfo()->common_userInfoUserId(), QStringLiteral("7"));
        QCOMPARE(https.requestCount(QStringLiteral("queryUserInfo")), 1);
        QCOMPARE(https.clearTextRequestCount(), 0);
    }
};

TASKWALL_TEST_MAIN(TestTls)
#include "tst_tls.moc"
