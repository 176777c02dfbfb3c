/*
 * Exercises the HttpRequest client against a local loopback server that plays scripted answers.
 * The tests cover synchronous and asynchronous starts, failures with no answer, the form body on
 * the wire, time-outs with retries, deadlines, size caps, redirects, cancellation, the request
 * queue and process-wide shutdown. init gives each test a fresh LoopbackAppServer and cleanup
 * drops it. observe() attaches finish and fail callbacks that count into a shared Outcome, so
 * after the event loop has run a test can check how often, and on which thread, a request
 * reported. nothingStartsOnceTheProgramEnds refuses new requests for the rest of the process, so
 * it is declared last.
 */
#include "Platform/System/HttpRequest.h"
#include "Platform/System/HttpWorkerPool.h"
#include "Platform/System/RequestQueue.h"
#include "support/LoopbackAppServer.h"
#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>

#include <algorithm>
#include <memory>
#include <thread>

// Registers the enum with Qt's meta-type system so QTest::addColumn and QFETCH can carry it as a
// data column.
Q_DECLARE_METATYPE(HttpRequest::Error)

namespace {

// What the callbacks of one request reported.
struct Outcome
{
    // Count of finish callbacks; together with failed, calls() shows whether a request reported
    // exactly once or not at all.
    int finished = 0;
    int failed = 0;
    // Turns false for good as soon as any callback runs on a thread other than the application's
    // main thread.
    bool allOnMainThread = true;
    // Response data as it stood at the latest callback, read through the request the callback
    // received.
    QByteArray data;
    int calls() const { return finished + failed; }
};

// Installs both callbacks and returns the Outcome they fill. The lambdas share ownership of the
// Outcome, so it stays readable after this function returns and after the request reports. It must
// be called before the request is started.
std::shared_ptr<Outcome> observe(const HttpRequestPtr& request)
{
    auto outcome = std::make_shared<Outcome>();
    // Takes a pointer to the counter member, so one lambda serves both callbacks:
    // &Outcome::finished bumps finished and &Outcome::failed bumps failed.
    const auto record = [outcome](HttpRequest* request, int Outcome::*counter) {
        ++((*outcome).*counter);
        // The &= keeps the flag false once any single call came from another thread.
        outcome->allOnMainThread &= QThread::currentThread() == QCoreApplication::instance()->thread();
        outcome->data = request->responseData();
    };
    request->setDidFinishCallback([record](HttpRequest* request) { record(request, &Outcome::finished); });
    request->setDidFailCallback([record](HttpRequest* request) { record(request, &Outcome::failed); });
    return outcome;
}

// Gets a loopback port that was free a moment ago: listening on port 0 lets the system pick one,
// and the port is released again on return. A connection there is expected to be refused.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when probe goes
}

// Waits until the transfer has ended without running the event loop, so that a completion
// stays queued.
bool spinUntilTransferEnded(const HttpRequestPtr& request, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // QThread::msleep blocks without processing events, so a completion posted to this thread
    // stays queued while the loop polls isFinished once a millisecond.
    while (!request->isFinished()) {
        if (timer.elapsed() > timeoutMs) {
            // The request was still running after timeoutMs.
            return false;
        }
        QThread::msleep(1);
    }
    return true;
}

} // namespace

// Qt Test runs these private slots in declaration order; the helpers below build requests against
// the server that init creates for the current test.
class TestHttpRequest : public QObject
{
    Q_OBJECT

private:
    // Recreated by init before each test and destroyed by cleanup, so scripted answers and
    // recorded requests never carry over from one test to the next.
    std::unique_ptr<LoopbackAppServer> m_server;

    // The server keys answers and request counts by the act value, e.g. "queryAppInfo" gives
    // baseUrl + "/quenbrix.php?act=queryAppInfo".
    QUrl actionUrl(const QString& action) const
    {
        return QUrl(m_server->baseUrl() + QStringLiteral("/quenbrix.php?act=") + action);
    }

    // The defaults of 5.0 s and 2 retries are the same values
    // defaultsAreFiveSecondsTwoRetriesSixtySecondsEightMebibytes expects from the library itself.
    HttpRequestPtr request(const QString& action, double timeOutSeconds = 5.0, int retries = 2) const
    {
        HttpRequestPtr request = HttpRequest::create(actionUrl(action));
        request->setTimeOutSeconds(timeOutSeconds);
        request->setNumberOfTimesToRetryOnTimeout(retries);
        return request;
    }

private slots:
    void init() { m_server = std::make_unique<LoopbackAppServer>(); }
    void cleanup() { m_server.reset(); }
    // Stops any transfers and workers still alive once every test has run.
    void cleanupTestCase() { HttpRequest::shutdownAll(); }

    // Rows: a JSON success, an HTML error page with status 500, and an empty 200 body.
    void synchronousAnswerIsKeptWhateverItsStatus_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("json 200") << QByteArray(R"({"status":"1","item":[]})") << 200
                                  << QByteArray("application/json");
        QTest::newRow("html error page 500") << QByteArray("<html><body>服务器错误</body></html>") << 500
                                             << QByteArray("text/html; charset=utf-8");
        QTest::newRow("empty 200") << QByteArray() << 200 << QByteArray("text/plain");
    }
    // Any HTTP answer, even a 500, counts as success for a synchronous start: error stays None,
    // status and body are kept byte for byte, and exactly one attempt reaches the server.
    void synchronousAnswerIsKeptWhateverItsStatus()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        m_server->setAnswer(QStringLiteral("queryAppInfo"), ScriptedAnswer::raw(body, status, contentType));

        HttpRequestPtr request = this->request(QStringLiteral("queryAppInfo"));
        const auto outcome = observe(request);
        request->startSynchronous();

        QVERIFY(request->isFinished());
        QCOMPARE(request->error(), HttpRequest::Error::None);
        QCOMPARE(request->responseStatusCode(), status);
        QCOMPARE(request->responseData(), body);
        QCOMPARE(request->attemptCount(), 1);
        QCOMPARE(m_server->requestCount(QStringLiteral("queryAppInfo")), 1);
        // Gives a queued callback the chance to run before checking that none came.
        QCoreApplication::processEvents();
        QCOMPARE(outcome->calls(), 0); // a synchronous start reports through the request alone
    }

    void asynchronousFinishArrivesOnceOnTheMainThread()
    {
        m_server->setAnswer(QStringLiteral("queryPointInfo"), ScriptedAnswer::json(QByteArray(R"({"status":"1"})")));
        QObject delegate;
        HttpRequestPtr request = this->request(QStringLiteral("queryPointInfo"));
        // The delegate stays alive for the whole test; destroyedDelegateIsNotCalled covers a
        // delegate that is gone.
        request->setDelegate(&delegate);
        const auto outcome = observe(request);
        request->startAsynchronous();

        // Runs the event loop until the first callback arrives; the quiet period that follows lets
        // a second, unwanted one show up.
        QTRY_COMPARE(outcome->calls(), 1);
        TestWait::quietPeriod(100);
        QCOMPARE(outcome->finished, 1);
        QCOMPARE(outcome->failed, 0);
        QVERIFY(outcome->allOnMainThread);
        QCOMPARE(outcome->data, QByteArray(R"({"status":"1"})"));
        QCOMPARE(request->responseStatusCode(), 200);
    }

    // The same failure seen synchronously (the error) and asynchronously (one failure callback).
    void failureWithoutAnAnswer_data()
    {
        QTest::addColumn<QString>("address"); // "%1" stands for the server's base URL
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<HttpRequest::Error>("error");
        // The port is picked once, while the rows are built, and is already closed again when the
        // request connects.
        const QString refused = QStringLiteral("http://127.0.0.1:%1/quenbrix.php?act=x").arg(closedPort());
        QTest::newRow("connection refused") << refused << ScriptedAnswer() << HttpRequest::Error::ConnectionFailed;
        QTest::newRow("connection broken after the headers")
            << QStringLiteral("%1/quenbrix.php?act=x") << ScriptedAnswer::closeConnection()
            << HttpRequest::Error::ConnectionFailed;
        // The InvalidUrl rows use non-HTTP schemes, an empty host and an address QUrl cannot
        // parse, so none of them needs the server.
        QTest::newRow("ftp scheme") << QStringLiteral("ftp://127.0.0.1/quenbrix.php?act=x") << ScriptedAnswer()
                                    << HttpRequest::Error::InvalidUrl;
        QTest::newRow("file scheme") << QStringLiteral("file:///etc/hostname") << ScriptedAnswer()
                                     << HttpRequest::Error::InvalidUrl;
        QTest::newRow("no host") << QStringLiteral("http:///quenbrix.php?act=x") << ScriptedAnswer()
                                 << HttpRequest::Error::InvalidUrl;
        QTest::newRow("not a URL") << QStringLiteral("http://[::1/quenbrix.php") << ScriptedAnswer()
                                   << HttpRequest::Error::InvalidUrl;
    }
    // Each row runs twice. The synchronous run checks the error and that no data was kept. The
    // asynchronous run checks for one failure callback on the main thread that carries the same
    // error.
    void failureWithoutAnAnswer()
    {
        QFETCH(QString, address);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(HttpRequest::Error, error);
        m_server->setAnswer(QStringLiteral("x"), answer);
        // Only addresses holding %1 get the server's base URL; the others are used as they stand.
        const QUrl url(address.contains(QLatin1String("%1")) ? address.arg(m_server->baseUrl()) : address);

        HttpRequestPtr synchronous = HttpRequest::create(url);
        synchronous->startSynchronous();
        QCOMPARE(synchronous->error(), error);
        QVERIFY(synchronous->responseData().isEmpty());

        HttpRequestPtr asynchronous = HttpRequest::create(url);
        const auto outcome = observe(asynchronous);
        asynchronous->startAsynchronous();
        QTRY_COMPARE(outcome->calls(), 1);
        TestWait::quietPeriod(100);
        QCOMPARE(outcome->failed, 1);
        QVERIFY(outcome->allOnMainThread);
        QCOMPARE(asynchronous->error(), error);
    }

    void formBodyAsTheServerReceivesIt_data()
    {
        QTest::addColumn<QList<QPair<QString, QString>>>("fields");
        QTest::addColumn<QByteArray>("body");
        // No fields give an empty body, so the content-length header must read "0".
        QTest::newRow("no fields") << QList<QPair<QString, QString>>() << QByteArray();
        // Worked escapes: space becomes %20 and ~ becomes %7E; &, + and = are escaped in names as
        // well as in values; "中文" is percent-encoded byte by byte as UTF-8; an empty value still
        // gives "pempty="; letters, digits, '-', '.' and '_' pass through. Fields keep the order
        // in which they were added.
        QTest::newRow("escapes") << QList<QPair<QString, QString>>{{QStringLiteral("pname"), QStringLiteral("a b~c")},
                                                                   {QStringLiteral("p&x"), QStringLiteral("1+1=2&3")},
                                                                   {QStringLiteral("psuggestion"), QStringLiteral("中文")},
                                                                   {QStringLiteral("pempty"), QString()},
                                                                   {QStringLiteral("safe"), QStringLiteral("A-z.0_9")}}
                                 << QByteArray("pname=a%20b%7Ec&p%26x=1%2B1%3D2%263&psuggestion=%E4%B8%AD%E6%96%87"
                                               "&pempty=&safe=A-z.0_9");
    }
    // Checks the request as it arrives on the wire: a POST to the act URL, a form content type
    // with a UTF-8 charset, a content-length equal to the body size, no Expect header, and the raw
    // body byte for byte.
    void formBodyAsTheServerReceivesIt()
    {
        using Fields = QList<QPair<QString, QString>>;
        QFETCH(Fields, fields);
        QFETCH(QByteArray, body);
        m_server->setAnswer(QStringLiteral("applySuggestionInfo"), ScriptedAnswer::json(QJsonObject()));

        HttpRequestPtr request = this->request(QStringLiteral("applySuggestionInfo"));
        // seen.fields is the server's parse of the body, compared as a map by name; field order is
        // checked through rawBody instead.
        QMap<QString, QString> expectedFields;
        for (const auto& [name, value] : fields) {
            request->addPostValue(name, value);
            expectedFields.insert(name, value);
        }
        request->startSynchronous();
        QCOMPARE(request->error(), HttpRequest::Error::None);

        const QList<RecordedRequest> received = m_server->requests(QStringLiteral("applySuggestionInfo"));
        QCOMPARE(received.size(), 1);
        const RecordedRequest& seen = received.first();
        QCOMPARE(seen.method, QStringLiteral("POST"));
        QCOMPARE(seen.rawTarget, QByteArray("/quenbrix.php?act=applySuggestionInfo"));
        QCOMPARE(seen.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
        QCOMPARE(seen.headers.value("content-length"), QByteArray::number(body.size()));
        QVERIFY(!seen.headers.contains("expect"));
        QCOMPARE(seen.rawBody, body);
        QCOMPARE(seen.fields, expectedFields);
    }

    // Base URLs may carry a path; the escaped address reaches the server as such.
    void addressWithBlanksAndChineseInThePath()
    {
        m_server->setAnswer(QStringLiteral("queryAppEnable"), ScriptedAnswer::json(QJsonObject()));
        const QString address = m_server->baseUrl() + QStringLiteral("/my app/任务/quenbrix.php?act=queryAppEnable");
        // escapeAddressForUrl escapes the blank and the Chinese characters. QUrl::fromEncoded
        // takes that text as already encoded, so the target reaches the server as
        // "/my%20app/%E4%BB%BB%E5%8A%A1/…", and the server's decoded path gives the original text
        // back.
        HttpRequestPtr request = HttpRequest::create(QUrl::fromEncoded(escapeAddressForUrl(address)));
        request->startSynchronous();

        QCOMPARE(request->error(), HttpRequest::Error::None);
        const QList<RecordedRequest> received = m_server->requests(QStringLiteral("queryAppEnable"));
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().rawTarget, QByteArray("/my%20app/%E4%BB%BB%E5%8A%A1/quenbrix.php?act=queryAppEnable"));
        QCOMPARE(received.first().path, QStringLiteral("/my app/任务/quenbrix.php"));
    }

    void timeOutIsRetriedTheGivenNumberOfTimes_data()
    {
        QTest::addColumn<int>("retries");
        QTest::addColumn<bool>("asynchronous");
        QTest::newRow("2 retries, synchronous") << 2 << false;
        QTest::newRow("2 retries, asynchronous") << 2 << true;
        QTest::newRow("no retry") << 0 << false;
    }
    // A server that never answers lets every attempt time out, giving 1 + retries attempts. With 2
    // retries of 0.3 s that is 3 attempts: at least 900 − 20 = 880 ms and less than 1900 ms in
    // all, with both starts ending in TimedOut.
    void timeOutIsRetriedTheGivenNumberOfTimes()
    {
        QFETCH(int, retries);
        QFETCH(bool, asynchronous);
        const double timeOut = 0.3;
        m_server->setAnswer(QStringLiteral("queryUserInfo"), ScriptedAnswer::neverAnswer());
        HttpRequestPtr request = this->request(QStringLiteral("queryUserInfo"), timeOut, retries);
        const auto outcome = observe(request);

        QElapsedTimer timer;
        timer.start();
        if (asynchronous) {
            request->startAsynchronous();
            QTRY_COMPARE_WITH_TIMEOUT(outcome->calls(), 1, 5000);
            QCOMPARE(outcome->failed, 1);
        } else {
            request->startSynchronous();
        }
        const qint64 elapsed = timer.elapsed();

        const int attempts = 1 + retries;
        QCOMPARE(request->error(), HttpRequest::Error::TimedOut);
        QCOMPARE(request->attemptCount(), attempts);
        QCOMPARE(m_server->requestCount(QStringLiteral("queryUserInfo")), attempts);
        // The 20 ms slack covers timer granularity; the upper bound allows up to 1 s of scheduling
        // delay over all attempts.
        QVERIFY2(elapsed >= attempts * timeOut * 1000 - 20, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < attempts * timeOut * 1000 + 1000, qPrintable(QString::number(elapsed)));
    }

    // The one test that waits the real default time-out.
    void defaultsAreFiveSecondsTwoRetriesSixtySecondsEightMebibytes()
    {
        // Defaults: POST, a 5 s time-out, 2 retries, a 60 s deadline and a cap of 8 * 1024 * 1024
        // = 8388608 bytes.
        HttpRequestPtr defaults = HttpRequest::create(actionUrl(QStringLiteral("queryAppEnable")));
        QCOMPARE(defaults->requestMethod(), QStringLiteral("POST"));
        QCOMPARE(defaults->timeOutSeconds(), 5.0);
        QCOMPARE(defaults->numberOfTimesToRetryOnTimeout(), 2);
        QCOMPARE(defaults->deadlineSeconds(), 60.0);
        QCOMPARE(defaults->maxResponseBytes(), qint64(8 * 1024 * 1024));

        m_server->setAnswer(QStringLiteral("queryAppEnable"), ScriptedAnswer::neverAnswer());
        // With retries turned off, one silent attempt must end after the default 5 s, inside the
        // 4990–5999 ms window checked below.
        defaults->setNumberOfTimesToRetryOnTimeout(0);
        QElapsedTimer timer;
        timer.start();
        defaults->startSynchronous();
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(defaults->error(), HttpRequest::Error::TimedOut);
        QVERIFY2(elapsed >= 4990 && elapsed < 6000, qPrintable(QString::number(elapsed)));
    }

    // Bytes that keep coming keep an attempt alive past the time-out, never past the deadline.
    // A byte every 100 ms for 2 s against a time-out of 1 s: a busy machine may hold a byte
    // back several times over before the attempt would count as silent.
    void tricklingAnswerLivesUntilTheDeadline_data()
    {
        QTest::addColumn<double>("deadlineSeconds");
        QTest::addColumn<HttpRequest::Error>("error");
        // A 5 s deadline lets the 2 s trickle complete; a 1.5 s deadline stops it part-way with
        // DeadlineExceeded, although bytes keep arriving well within the 1 s time-out.
        QTest::newRow("within the deadline") << 5.0 << HttpRequest::Error::None;
        QTest::newRow("past the deadline") << 1.5 << HttpRequest::Error::DeadlineExceeded;
    }
    void tricklingAnswerLivesUntilTheDeadline()
    {
        QFETCH(double, deadlineSeconds);
        QFETCH(HttpRequest::Error, error);
        const QByteArray body = QByteArrayLiteral(R"({"status":"1","p":0})"); // 20 bytes, 2 s
        m_server->setAnswer(QStringLiteral("queryTaskList"), ScriptedAnswer::trickle(body, 100));
        HttpRequestPtr request = this->request(QStringLiteral("queryTaskList"), 1.0, 2);
        request->setDeadlineSeconds(deadlineSeconds);

        QElapsedTimer timer;
        timer.start();
        request->startSynchronous();

        QCOMPARE(request->error(), error);
        // Neither a living trickle nor an exceeded deadline leads to a second attempt.
        QCOMPARE(request->attemptCount(), 1);
        QCOMPARE(m_server->requestCount(QStringLiteral("queryTaskList")), 1);
        if (error == HttpRequest::Error::None) {
            QCOMPARE(request->responseData(), body);
        } else {
            QVERIFY(request->responseData().isEmpty());
            // Data received before the deadline is dropped, and the call must return within 300 ms
            // after the deadline.
            QVERIFY2(timer.elapsed() < deadlineSeconds * 1000 + 300, qPrintable(QString::number(timer.elapsed())));
        }
    }

    void answerAboveTheCapFails_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<HttpRequest::Error>("error");
        // With the cap set to 1000 below, exactly 1000 bytes pass, 1001 fail, and 1500 bytes sent
        // with no announced length must fail as well.
        QTest::newRow("exactly the cap") << ScriptedAnswer::raw(QByteArray(1000, 'a')) << HttpRequest::Error::None;
        QTest::newRow("announced above the cap")
            << ScriptedAnswer::raw(QByteArray(1001, 'a')) << HttpRequest::Error::TooLarge;
        QTest::newRow("no length announced, more bytes than the cap")
            << ScriptedAnswer::trickle(QByteArray(1500, 'a'), 0) << HttpRequest::Error::TooLarge;
    }
    void answerAboveTheCapFails()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(HttpRequest::Error, error);
        m_server->setAnswer(QStringLiteral("queryExchangeList"), answer);
        HttpRequestPtr request = this->request(QStringLiteral("queryExchangeList"));
        request->setMaxResponseBytes(1000);
        request->startSynchronous();

        QCOMPARE(request->error(), error);
        // TooLarge is never retried, and it keeps no partial data.
        QCOMPARE(request->attemptCount(), 1);
        QCOMPARE(m_server->requestCount(QStringLiteral("queryExchangeList")), 1);
        QCOMPARE(request->responseData().size(), error == HttpRequest::Error::None ? 1000 : 0);
    }

    // A 302 is returned as the answer, with its own status and body. The Location header is not
    // followed, so the server sees exactly one request across all actions.
    void redirectIsTheAnswer()
    {
        m_server->setAnswer(QStringLiteral("queryAppInfo"),
                            ScriptedAnswer::raw("moved", 302).withHeader("Location", "/elsewhere.php?act=followed"));
        HttpRequestPtr request = this->request(QStringLiteral("queryAppInfo"));
        request->startSynchronous();

        QCOMPARE(request->error(), HttpRequest::Error::None);
        QCOMPARE(request->responseStatusCode(), 302);
        QCOMPARE(request->responseData(), QByteArray("moved"));
        QCOMPARE(m_server->requestCount(), 1);
    }

    void cancelStopsTheTransferAtOnceAndReportsNothing_data()
    {
        QTest::addColumn<bool>("dropDelegates");
        QTest::newRow("cancel") << false;
        QTest::newRow("clearDelegatesAndCancel") << true;
    }
    void cancelStopsTheTransferAtOnceAndReportsNothing()
    {
        QFETCH(bool, dropDelegates);
        m_server->setAnswer(QStringLiteral("userLogin"), ScriptedAnswer::neverAnswer());
        QObject delegate;
        HttpRequestPtr request = this->request(QStringLiteral("userLogin"));
        request->setDelegate(&delegate);
        const auto outcome = observe(request);
        request->startAsynchronous();
        // Waits until the server holds the request, so that the cancel hits a transfer that is in
        // flight.
        QVERIFY(m_server->waitForRequestCount(QStringLiteral("userLogin"), 1, 2000));

        QElapsedTimer timer;
        timer.start();
        if (dropDelegates) {
            request->clearDelegatesAndCancel();
        } else {
            request->cancel();
        }
        // Because spinUntilTransferEnded runs no events, the 100 ms bound measures how fast the
        // transfer itself stops, not how fast a callback is delivered.
        QVERIFY(spinUntilTransferEnded(request, 1000));
        QVERIFY2(timer.elapsed() < 100, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(request->isCancelled());
        QCOMPARE(request->error(), HttpRequest::Error::Cancelled);

        TestWait::quietPeriod(300);
        QCOMPARE(outcome->calls(), 0);
        // Cancelling does not cause a retry.
        QCOMPARE(m_server->requestCount(QStringLiteral("userLogin")), 1);
    }

    void completionAlreadyQueuedIsDropped()
    {
        m_server->setAnswer(QStringLiteral("checkVersion"), ScriptedAnswer::json(QJsonObject()));
        HttpRequestPtr request = this->request(QStringLiteral("checkVersion"));
        const auto outcome = observe(request);
        request->startAsynchronous();
        // The transfer finishes while this thread runs no events, so its completion cannot have
        // been delivered yet.
        QVERIFY(spinUntilTransferEnded(request, 2000));
        // The worker queues the completion right after the transfer; once its thread has been
        // joined the completion is certainly waiting in this thread's event queue.
        HttpWorkerPool::instance().shutdown();

        // Must suppress a completion that is already queued. The error stays None because the
        // answer had arrived before the cancel.
        request->clearDelegatesAndCancel();
        TestWait::quietPeriod(100);
        QCOMPARE(outcome->calls(), 0);
        QCOMPARE(request->error(), HttpRequest::Error::None); // the answer had arrived
    }

    void destroyedDelegateIsNotCalled()
    {
        // The 100 ms delay makes sure the delegate is gone before the answer arrives.
        m_server->setAnswer(QStringLiteral("uploadDeviceInfo"), ScriptedAnswer::json(QJsonObject()).withDelay(100));
        auto delegate = std::make_unique<QObject>();
        HttpRequestPtr request = this->request(QStringLiteral("uploadDeviceInfo"));
        request->setDelegate(delegate.get());
        const auto outcome = observe(request);
        request->startAsynchronous();
        // The request is not cancelled: it still completes with no error, but since its delegate
        // was destroyed it must report nothing.
        delegate.reset();

        QTRY_VERIFY(request->isFinished());
        TestWait::quietPeriod(100);
        QCOMPARE(request->error(), HttpRequest::Error::None);
        QCOMPARE(outcome->calls(), 0);
    }

    void queueRunsEachRequestWithItsOwnCallbacks()
    {
        const int count = 6;
        for (int i = 0; i < count; ++i) {
            m_server->setAnswer(QStringLiteral("list%1").arg(i),
                                ScriptedAnswer::json(QByteArray::number(i)).withDelay(150));
        }
        RequestQueue queue;
        // With 2 at a time, 6 requests of 150 ms each need 3 rounds, at least 450 − 20 = 430 ms.
        queue.setMaxConcurrentOperationCount(2);
        QList<std::shared_ptr<Outcome>> outcomes;
        for (int i = 0; i < count; ++i) {
            HttpRequestPtr request = this->request(QStringLiteral("list%1").arg(i));
            outcomes.append(observe(request));
            queue.addOperation(request);
        }
        TestWait::quietPeriod(100);
        QCOMPARE(m_server->requestCount(), 0); // nothing runs before go()
        QCOMPARE(queue.requestsCount(), count);

        QElapsedTimer timer;
        timer.start();
        queue.go();
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(outcomes.cbegin(), outcomes.cend(),
                                             [](const auto& outcome) { return outcome->calls() == 1; }),
                                 5000);
        // Two at a time: three rounds of 150 ms at least.
        QVERIFY2(timer.elapsed() >= 3 * 150 - 20, qPrintable(QString::number(timer.elapsed())));
        TestWait::quietPeriod(50);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(outcomes[i]->finished, 1);
            // Each action answers with its own index, so matching data proves that callbacks were
            // not mixed up between requests.
            QCOMPARE(outcomes[i]->data, QByteArray::number(i));
            QVERIFY(outcomes[i]->allOnMainThread);
        }
        // Requests that have finished leave the queue.
        QCOMPARE(queue.requestsCount(), 0);
    }

    void destroyedQueueReportsNothing()
    {
        m_server->setAnswer(QStringLiteral("queryTaskList"), ScriptedAnswer::neverAnswer());
        QList<HttpRequestPtr> requests;
        QList<std::shared_ptr<Outcome>> outcomes;
        {
            RequestQueue queue;
            for (int i = 0; i < 6; ++i) {
                requests.append(this->request(QStringLiteral("queryTaskList")));
                outcomes.append(observe(requests.last()));
                queue.addOperation(requests.last());
            }
            queue.go();
            // The test expects four of the six to be running before the queue goes away, with the
            // other two still waiting.
            QVERIFY(m_server->waitForRequestCount(QStringLiteral("queryTaskList"), 4, 2000));
        }
        for (const HttpRequestPtr& request : std::as_const(requests)) {
            QVERIFY(request->isCancelled());
        }
        TestWait::quietPeriod(300);
        for (const auto& outcome : std::as_const(outcomes)) {
            QCOMPARE(outcome->calls(), 0);
        }
        QCOMPARE(m_server->requestCount(), 4); // the two waiting ones never started
    }

    void shutdownStopsEverythingAndTheClientComesBack()
    {
        m_server->setAnswer(QStringLiteral("queryUserInfo"), ScriptedAnswer::neverAnswer());
        m_server->setAnswer(QStringLiteral("queryPointInfo"), ScriptedAnswer::json(QJsonObject()));
        HttpRequestPtr held = this->request(QStringLiteral("queryUserInfo"));
        const auto heldOutcome = observe(held);
        held->startAsynchronous();
        QVERIFY(m_server->waitForRequestCount(QStringLiteral("queryUserInfo"), 1, 2000));

        QElapsedTimer timer;
        timer.start();
        // Must return within 200 ms even with a transfer hanging, and leave that transfer finished
        // and cancelled.
        HttpRequest::shutdownAll();
        QVERIFY2(timer.elapsed() < 200, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(held->isFinished());
        QVERIFY(held->isCancelled());

        // After shutdownAll a new request runs and finishes normally, unlike after
        // refuseNewRequests below.
        HttpRequestPtr later = this->request(QStringLiteral("queryPointInfo"));
        const auto laterOutcome = observe(later);
        later->startAsynchronous();
        QTRY_COMPARE(laterOutcome->finished, 1);
        QCOMPARE(heldOutcome->calls(), 0);
    }

    // The end of the program: a request that a worker starts after it reports nothing and does
    // not keep the program waiting. Runs last, since the refusal holds for the process.
    void nothingStartsOnceTheProgramEnds()
    {
        m_server->setAnswer(QStringLiteral("queryPointInfo"), ScriptedAnswer::neverAnswer());
        HttpRequest::refuseNewRequests();

        QElapsedTimer timer;
        timer.start();
        HttpRequestPtr fromWorker = this->request(QStringLiteral("queryPointInfo"));
        // A synchronous start from a plain std::thread must end at once as Cancelled instead of
        // waiting for an answer that never comes; the join is bounded at 200 ms.
        std::thread worker([fromWorker] { fromWorker->startSynchronous(); });
        worker.join();
        QVERIFY2(timer.elapsed() < 200, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(fromWorker->error(), HttpRequest::Error::Cancelled);

        HttpRequestPtr later = this->request(QStringLiteral("queryPointInfo"));
        const auto outcome = observe(later);
        // An asynchronous start after the refusal never reaches the server and reports nothing.
        later->startAsynchronous();
        TestWait::quietPeriod(200);
        QCOMPARE(outcome->calls(), 0);
        QCOMPARE(m_server->requestCount(), 0);
    }
};

TASKWALL_TEST_MAIN(TestHttpRequest)
#include "tst_httprequest.moc"
