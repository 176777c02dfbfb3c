// The web-page screen against the loopback app server, offscreen: the address escaped as UTF-8
// on the wire, the page's text on screen, the title, and what changes (nothing) once loaded. The
// browser engine is a module that the test, like the program, never links: it is loaded with
// the first page, and a module that cannot be loaded leaves a message in place of the page.

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/WebEngineLoader.h"
#include "Platform/UI/WebView.h"
#include "Platform/UI/Window.h"
#include "ViewControllers/HelpInfoViewController.h"

#include "support/LoopbackAppServer.h"
#include "support/TestMain.h"
#include "support/TestWait.h"

#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <optional>

namespace {

const QString kPagePath = QStringLiteral("/使用 帮助/about page.php");
const QByteArray kEscapedTarget = QByteArrayLiteral("/%E4%BD%BF%E7%94%A8%20%E5%B8%AE%E5%8A%A9/about%20page.php");
// The page's script puts what the page shows into its title, and whether the program gave it a
// bridge to its objects (the engine's "qt" object exists only with one).
const QByteArray kPage = QByteArrayLiteral(
    "<html><head><meta charset=\"utf-8\"><title>help</title></head>"
    "<body><p id=\"text\">做任务赚积分 how it works</p>"
    "<script>document.title = document.getElementById('text').textContent"
    " + (typeof qt === 'undefined' ? ' / no bridge' : ' / bridge');</script></body></html>");
const QString kShownTitle = QStringLiteral("做任务赚积分 how it works / no bridge");

bool engineIsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// The messages printed while it lives (they still reach the test's output).
class PrintedMessages
{
public:
    struct Message
    {
        QtMsgType type;
        QString category;
        QString text;
    };

    PrintedMessages()
    {
        s_printed.clear();
        s_previous = qInstallMessageHandler(record);
    }
    ~PrintedMessages() { qInstallMessageHandler(s_previous); }
    QList<Message> printed() const { return s_printed; }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        s_printed.append({type, QString::fromLatin1(context.category), text});
        s_previous(type, context, text);
    }
    static inline QList<Message> s_printed;
    static inline QtMessageHandler s_previous = nullptr;
};

// A navigation controller in a window on screen, ready to push the page screen.
struct PageStage
{
    Window window{Window::mainScreenBounds()};
    NavigationController* navigation = new NavigationController(new ViewController);

    PageStage()
    {
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
    }

    HelpInfoViewController* open(const QString& title, const QString& url)
    {
        auto* screen = new HelpInfoViewController;
        screen->setStrTitle(title);
        screen->setStrUrl(url);
        navigation->pushViewController(screen, false);
        return screen;
    }
};

} // namespace

class TestWebPage : public QObject
{
    Q_OBJECT

private slots:
    void showsServerPageWithEscapedAddress();
    void moduleThatCannotLoadLeavesAMessage_data();
    void moduleThatCannotLoadLeavesAMessage();
    void cleanup() { WebEngineLoader::setModulePathForTesting(QString()); }
};

// First in the process: the engine is not loaded before it.
void TestWebPage::showsServerPageWithEscapedAddress()
{
    LoopbackAppServer server;
    server.servePage(kPagePath, kPage);
    server.servePage(QStringLiteral("/contact.php"), QByteArrayLiteral("<p>contact</p>"));
    PageStage stage;
    QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
    QVERIFY(!engineIsLoaded());

    auto* screen = new HelpInfoViewController;
    screen->setStrTitle(QStringLiteral("使用帮助"));
    screen->setStrUrl(server.baseUrl() + kPagePath);
    // Nothing of the browser exists before the screen's view is loaded.
    QVERIFY(!screen->helpWebView());
    QVERIFY(!engineIsLoaded());

    std::optional<PrintedMessages> messages(std::in_place);
    stage.navigation->pushViewController(screen, false);
    QVERIFY(engineIsLoaded());
    QWidget* page = screen->helpWebView() ? screen->helpWebView()->pageView() : nullptr;
    QVERIFY(page);
    QVERIFY(page->isVisible());
    QVERIFY(!screen->helpWebView()->unavailableLabel());
    QCOMPARE(stage.navigation->navigationBar()->titleText(), QStringLiteral("使用帮助"));

    QSignalSpy loaded(page, SIGNAL(loadFinished(bool)));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
    QCOMPARE(loaded.first().first().toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(page->property("title").toString(), kShownTitle, 10000);
    for (const PrintedMessages::Message& message : messages->printed()) {
        // The engine's report of its start is not for the user.
        QVERIFY2(message.category != QLatin1String("qt.webenginecontext"), qPrintable(message.text));
        // It found the OpenGL set-up of a program that loads it at start.
        QVERIFY2(message.type == QtInfoMsg || !message.text.contains(QLatin1String("initiali")), qPrintable(message.text));
    }
    messages.reset();
    const QList<RecordedRequest> requests = server.requests();
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests.first().rawTarget, kEscapedTarget);
    QCOMPARE(requests.first().path, kPagePath);

    // Set after the view loaded: nothing changes on screen, nothing else is fetched.
    const QUrl shown = page->property("url").toUrl();
    screen->setStrTitle(QStringLiteral("联系我们"));
    screen->setStrUrl(server.baseUrl() + QStringLiteral("/contact.php"));
    TestWait::quietPeriod(300);
    QCOMPARE(stage.navigation->navigationBar()->titleText(), QStringLiteral("使用帮助"));
    QCOMPARE(page->property("url").toUrl(), shown);
    for (const RecordedRequest& request : server.requests())
        QVERIFY(request.path != QLatin1String("/contact.php"));
}

void TestWebPage::moduleThatCannotLoadLeavesAMessage_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QByteArray>("content"); // written to the module's place first, if any
    QTest::newRow("not installed") << QString() << QByteArray();
    QTest::newRow("not a library") << QString() << QByteArrayLiteral("\x7f" "ELF but no more");
    QTest::newRow("a plugin of another kind")
        << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so") << QByteArray();
}

void TestWebPage::moduleThatCannotLoadLeavesAMessage()
{
    QFETCH(QString, module);
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    if (module.isEmpty()) {
        module = folder.filePath(QStringLiteral("taskwall-webengine.so"));
        if (!content.isEmpty()) {
            QFile file(module);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    WebEngineLoader::setModulePathForTesting(module);
    LoopbackAppServer server;
    server.servePage(QStringLiteral("/about.php"), kPage);
    PageStage stage;

    // Said on standard error too, with the reason, for whoever installed the program.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The web engine module could not be loaded")));
    HelpInfoViewController* screen = stage.open(QStringLiteral("使用帮助"), server.baseUrl() + QStringLiteral("/about.php"));
    QVERIFY(screen->helpWebView());
    QVERIFY(!screen->helpWebView()->pageView());
    QLabel* message = screen->helpWebView()->unavailableLabel();
    QVERIFY(message);
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), QStringLiteral("浏览器组件未能加载，无法显示网页。"));
    QVERIFY(WebEngineLoader::errorString().contains(module));
    QCOMPARE(stage.navigation->navigationBar()->titleText(), QStringLiteral("使用帮助"));
    TestWait::quietPeriod(200);
    QCOMPARE(server.requests().size(), 0);
}

TASKWALL_TEST_MAIN(TestWebPage)
#include "tst_webpage.moc"
