#include "support/TestMain.h"

#include "Platform/System/Keychain.h"
#include "Platform/System/SecretServiceSession.h"

// GIO's headers use "signals" as a member name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <optional>

namespace {

// Set by support/with-secret-service.sh; without it this test must not run, because the
// session bus would be the developer's own.
bool underPrivateSecretService()
{
    return qEnvironmentVariable("TASKWALL_SECRET_SERVICE") == QLatin1String("gnome-keyring");
}

const char* const kChildMode = "TASKWALL_KEYCHAIN_CHILD";

struct ServiceItem {
    QByteArray data;
    QString label;
};

// Reads straight through libsecret, not through Keychain.
std::optional<ServiceItem> serviceItem(const QString& identifier)
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    g_clear_error(&error);
    if (!service) {
        return std::nullopt;
    }
    // Matched the way any Secret Service client would find the items: by schema name and
    // the case-folded identifier.
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    const QByteArray folded = identifier.toCaseFolded().toUtf8();
    g_hash_table_insert(attributes, const_cast<char*>("xdg:schema"), const_cast<char*>("org.taskwall.GenericPassword"));
    g_hash_table_insert(attributes, const_cast<char*>("identifier"), const_cast<char*>(folded.constData()));
    GList* items = secret_service_search_sync(service, nullptr, attributes,
                                              SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
                                              nullptr, &error);
    g_clear_error(&error);
    g_hash_table_unref(attributes);
    std::optional<ServiceItem> result;
    if (items && !items->next) {
        SecretItem* item = SECRET_ITEM(items->data);
        if (SecretValue* value = secret_item_get_secret(item)) {
            gsize length = 0;
            const gchar* bytes = secret_value_get(value, &length);
            gchar* label = secret_item_get_label(item);
            result = ServiceItem{QByteArray(bytes, static_cast<qsizetype>(length)), QString::fromUtf8(label)};
            g_free(label);
            secret_value_unref(value);
        }
    }
    g_list_free_full(items, g_object_unref);
    g_object_unref(service);
    return result;
}

bool serviceIsRunning()
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    g_clear_error(&error);
    if (!bus) {
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000,
        nullptr, &error);
    g_clear_error(&error);
    g_object_unref(bus);
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

bool lockDefaultCollection()
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    g_clear_error(&error);
    if (!service) {
        return false;
    }
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    g_clear_error(&error);
    int locked = 0;
    if (collection) {
        GList objects = {collection, nullptr, nullptr};
        locked = secret_service_lock_sync(service, &objects, nullptr, nullptr, &error);
        g_clear_error(&error);
        g_object_unref(collection);
    }
    g_object_unref(service);
    return locked == 1;
}

bool itemInFile(const QString& identifier)
{
    Keychain::setBackendForTesting(Keychain::Backend::FileOnly);
    const bool found = Keychain::get(identifier).has_value();
    Keychain::setBackendForTesting(Keychain::Backend::Auto);
    return found;
}

} // namespace

// The keychain with a real Secret Service (gnome-keyring in a private D-Bus session), and its
// fallback to the file when the service is absent, hung or locked.
class TestKeychainDbus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet(kChildMode)) {
            return;
        }
        if (qEnvironmentVariableIsSet("TASKWALL_SECRET_SERVICE_UNAVAILABLE")) {
            QSKIP(qPrintable(QStringLiteral("no Secret Service to test against: ")
                             + qEnvironmentVariable("TASKWALL_SECRET_SERVICE_UNAVAILABLE")));
        }
        if (!underPrivateSecretService()) {
            QSKIP("runs only through tests/support/with-secret-service.sh, never against the real keyring");
        }
        // The daemon registers its name shortly after it has forked.
        QTRY_VERIFY_WITH_TIMEOUT(serviceIsRunning(), 5000);
        Keychain::setBackendForTesting(Keychain::Backend::Auto);
    }

    void init()
    {
        if (!qEnvironmentVariableIsSet(kChildMode)) {
            TestEnvironment::freshXdgFolders();
        }
    }

    void itemsGoToTheSecretServiceNotTheFile()
    {
        if (qEnvironmentVariableIsSet(kChildMode)) {
            QSKIP("parent-only case");
        }
        const QString id = QStringLiteral("Org.Taskwall.Test.Device");
        QVERIFY(!Keychain::get(id).has_value());
        QVERIFY(Keychain::add(id, QByteArray("0123456789abcdef\x00\xff", 18)));

        const auto item = serviceItem(id);
        QVERIFY(item.has_value());
        QCOMPARE(item->data, QByteArray("0123456789abcdef\x00\xff", 18));
        QCOMPARE(item->label, id);
        QVERIFY(!QFile::exists(Keychain::storePath()));

        QCOMPARE(Keychain::get(QStringLiteral("org.taskwall.test.DEVICE")),
                 std::optional<QByteArray>(QByteArray("0123456789abcdef\x00\xff", 18)));
        QVERIFY(!Keychain::add(QStringLiteral("org.taskwall.test.device"), "again"));
    }

    void updateGoesThroughTheSecretService()
    {
        if (qEnvironmentVariableIsSet(kChildMode)) {
            QSKIP("parent-only case");
        }
        QVERIFY(!Keychain::update(QStringLiteral("org.taskwall.test.missing"), "data"));
        QVERIFY(!serviceItem(QStringLiteral("org.taskwall.test.missing")).has_value());

        const QString id = QStringLiteral("org.taskwall.test.password");
        QVERIFY(Keychain::add(id, "old digest"));
        QVERIFY(Keychain::update(QStringLiteral("ORG.taskwall.test.password"), "new digest"));
        const auto item = serviceItem(id);
        QVERIFY(item.has_value()); // still one item, not a second one
        QCOMPARE(item->data, QByteArray("new digest"));
        QCOMPARE(item->label, QStringLiteral("ORG.taskwall.test.password"));
        QCOMPARE(Keychain::get(id), std::optional<QByteArray>("new digest"));
        QVERIFY(!QFile::exists(Keychain::storePath()));
    }

    // A copy in the file was written while the keyring did not answer, so it is newer than what
    // the keyring may still hold: it wins, and moves into the keyring.
    void newerFileCopyWinsAndMovesIntoTheService()
    {
        if (qEnvironmentVariableIsSet(kChildMode)) {
            QSKIP("parent-only case");
        }
        const QString id = QStringLiteral("org.taskwall.test.headless");
        QVERIFY(Keychain::add(id, "older"));
        Keychain::setBackendForTesting(Keychain::Backend::FileOnly);
        QVERIFY(Keychain::add(id, "newer"));
        Keychain::setBackendForTesting(Keychain::Backend::Auto);

        QCOMPARE(Keychain::get(id), std::optional<QByteArray>("newer"));
        QCOMPARE(serviceItem(id)->data, QByteArray("newer"));
        QVERIFY(!itemInFile(id));
        QVERIFY(!Keychain::add(id, "duplicate"));
        QVERIFY(Keychain::update(id, "changed"));
        QCOMPARE(serviceItem(id)->data, QByteArray("changed"));
        QCOMPARE(Keychain::get(id), std::optional<QByteArray>("changed"));
    }

    // Each row runs this executable again, in the case below, with a bus that cannot serve.
    void fallsBackToTheFileWithoutService_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("busAddress"); // null: the variable is removed
        QTest::addColumn<bool>("hungBus");

        const QString self = QCoreApplication::applicationFilePath();
        const QStringList childCase{QStringLiteral("fallbackInChildProcess")};
        QTest::newRow("no bus address") << self << childCase << QString() << false;
        QTest::newRow("bus socket missing") << self << childCase
                                            << QStringLiteral("unix:path=/nonexistent/taskwall-bus") << false;
        QTest::newRow("bus without Secret Service")
            << QStringLiteral("dbus-run-session") << (QStringList{QStringLiteral("--"), self} + childCase) << QString()
            << false;
        QTest::newRow("bus that never answers") << self << childCase << QString() << true;
        QTest::newRow("sessions on a bus that never answers, each until its own deadline")
            << self << QStringList{QStringLiteral("deadlinesInChildProcess")} << QString() << false;
    }

    void fallsBackToTheFileWithoutService()
    {
        if (qEnvironmentVariableIsSet(kChildMode)) {
            QSKIP("parent-only case");
        }
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, busAddress);
        QFETCH(bool, hungBus);

        // A listening socket that accepts connections and never says a word.
        QTemporaryDir socketDir;
        QLocalServer silentBus;
        if (hungBus) {
            QVERIFY(silentBus.listen(socketDir.filePath(QStringLiteral("bus"))));
            busAddress = QStringLiteral("unix:path=") + silentBus.fullServerName();
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildMode), QStringLiteral("1"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (busAddress.isNull()) {
            environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        } else {
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        }
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(program, arguments);
        QVERIFY(child.waitForFinished(30000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        const QByteArray childPassed = "PASS   : TestKeychainDbus::" + arguments.constLast().toLatin1() + "()";
        QVERIFY2(output.contains(childPassed), output.constData());
    }

    // Runs only as the child of the case above, on a bus that has no usable Secret Service.
    void fallbackInChildProcess()
    {
        if (!qEnvironmentVariableIsSet(kChildMode)) {
            QSKIP("runs as a child process of fallsBackToTheFileWithoutService");
        }
        Keychain::setBackendForTesting(Keychain::Backend::Auto);
        const QString id = QStringLiteral("org.taskwall.test.fallback");
        // Timed are calls that only read: a write to the file waits for the disk, which a busy
        // machine can hold up for seconds whatever the keychain does.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(Keychain::get(id), std::nullopt);
        const qint64 elapsed = timer.elapsed();
        // The 2-second budget, plus what a busy machine adds to the hand-offs between the
        // watchdog's thread, D-Bus's and this one: far from D-Bus's own 25 s, or two budgets.
        QVERIFY2(elapsed < 3000, qPrintable(QStringLiteral("the first call took %1 ms").arg(elapsed)));
        QVERIFY(Keychain::add(id, "kept in file"));
        QVERIFY(itemInFile(id));

        // A service that ran out of time once is not waited for again.
        timer.restart();
        QCOMPARE(Keychain::get(id), std::optional<QByteArray>("kept in file"));
        QVERIFY2(timer.elapsed() < 300, qPrintable(QStringLiteral("a later call took %1 ms").arg(timer.elapsed())));
        QVERIFY(Keychain::update(id, "changed in file"));
        QCOMPARE(Keychain::get(id), std::optional<QByteArray>("changed in file"));
    }

    // Runs only as the child of the case above, with a bus of its own that accepts connections
    // and never says a word: each session in turn gives up at its own deadline, the later ones
    // too, which the process's deadline thread watches after the first has gone.
    void deadlinesInChildProcess()
    {
        if (!qEnvironmentVariableIsSet(kChildMode)) {
            QSKIP("runs as a child process of fallsBackToTheFileWithoutService");
        }
        using namespace std::chrono_literals;
        QTemporaryDir socketDir;
        QLocalServer silentBus;
        QVERIFY(silentBus.listen(socketDir.filePath(QStringLiteral("bus"))));
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(silentBus.fullServerName()));

        for (int session = 1; session <= 3; ++session) {
            QElapsedTimer timer;
            timer.start();
            const SecretServiceSession waited(300ms);
            const qint64 elapsed = timer.elapsed();
            QVERIFY(!waited.isOpen());
            // It did wait on the bus: it connected, and was then cut off.
            QVERIFY(silentBus.waitForNewConnection(0));
            QVERIFY2(elapsed < 3000, qPrintable(QStringLiteral("session %1 took %2 ms").arg(session).arg(elapsed)));
        }
    }

    // Last: the keyring cannot be unlocked again without a prompt.
    void lockedKeyringCountsAsAbsent()
    {
        if (qEnvironmentVariableIsSet(kChildMode)) {
            QSKIP("parent-only case");
        }
        const QString inService = QStringLiteral("org.taskwall.test.before-lock");
        QVERIFY(Keychain::add(inService, "in service"));
        QVERIFY(serviceItem(inService).has_value());

        QVERIFY(lockDefaultCollection());

        QElapsedTimer timer;
        timer.start();
        QVERIFY(!Keychain::get(inService).has_value());
        const QString id = QStringLiteral("org.taskwall.test.while-locked");
        QVERIFY(Keychain::add(id, "kept in file"));
        QCOMPARE(Keychain::get(id), std::optional<QByteArray>("kept in file"));
        QVERIFY(Keychain::update(id, "changed in file"));
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(itemInFile(id));
    }
};

TASKWALL_TEST_MAIN(TestKeychainDbus)
#include "tst_keychain_dbus.moc"
