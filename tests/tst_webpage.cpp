// The web-page screen against the loopback app server, offscreen: the address escaped as UTF-8
// on the wire, the page's text on screen, the title, and what changes (nothing) once loaded.

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "ViewControllers/HelpInfoViewController.h"

#include "support/LoopbackAppServer.h"
#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QLabel>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

const QString kPagePath = QStringLiteral("/使用 帮助/about page.php");
const QByteArray kEscapedTarget = QByteArrayLiteral("/%E4%BD%BF%E7%94%A8%20%E5%B8%AE%E5%8A%A9/about%20page.php");
const QByteArray kPage = QByteArrayLiteral(
    "<html><head><meta charset=\"utf-8\"><title>help</title></head>"
    "<body><p>做任务赚积分 how it works</p></body></html>");

QString plainTextOf(QWebEnginePage* page)
{
    QString text;
    bool done = false;
    page->toPlainText([&](const QString& result) {
        text = result;
        done = true;
    });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 10000); }();
    return text;
}

} // namespace

class TestWebPage : public QObject
{
    Q_OBJECT

private slots:
    void showsServerPageWithEscapedAddress();
};

void TestWebPage::showsServerPageWithEscapedAddress()
{
    LoopbackAppServer server;
    server.servePage(kPagePath, kPage);
    server.servePage(QStringLiteral("/contact.php"), QByteArrayLiteral("<p>contact</p>"));

    Window window(Window::mainScreenBounds());
    auto* root = new ViewController;
    auto* navigation = new NavigationController(root);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* screen = new HelpInfoViewController;
    screen->setStrTitle(QStringLiteral("使用帮助"));
    screen->setStrUrl(server.baseUrl() + kPagePath);
    // Nothing of the browser exists before the screen's view is loaded.
    QVERIFY(!screen->helpWebView());
    QVERIFY(window.findChildren<QWebEngineView*>().isEmpty());

    navigation->pushViewController(screen, false);
    QWebEngineView* web = screen->helpWebView();
    QVERIFY(web);
    QVERIFY(web->isVisible());
    QCOMPARE(navigation->navigationBar()->titleText(), QStringLiteral("使用帮助"));
    QCOMPARE(web->page()->webChannel(), nullptr); // no bridge to the program

    QSignalSpy loaded(web, &QWebEngineView::loadFinished);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
    QCOMPARE(loaded.first().first().toBool(), true);
    const QList<RecordedRequest> requests = server.requests();
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests.first().rawTarget, kEscapedTarget);
    QCOMPARE(requests.first().path, kPagePath);
    QVERIFY2(plainTextOf(web->page()).contains(QStringLiteral("做任务赚积分 how it works")),
             qPrintable(plainTextOf(web->page())));

    // Set after the view loaded: nothing changes on screen, nothing else is fetched.
    const QUrl shown = web->url();
    screen->setStrTitle(QStringLiteral("联系我们"));
    screen->setStrUrl(server.baseUrl() + QStringLiteral("/contact.php"));
    TestWait::quietPeriod(300);
    QCOMPARE(navigation->navigationBar()->titleText(), QStringLiteral("使用帮助"));
    QCOMPARE(web->url(), shown);
    for (const RecordedRequest& request : server.requests())
        QVERIFY(request.path != QLatin1String("/contact.php"));
}

TASKWALL_TEST_MAIN_WEB(TestWebPage)
#include "tst_webpage.moc"
