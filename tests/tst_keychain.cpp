/*
 * Exercises the keychain with its file-only backend, which keeps items in keychain.json under the
 * XDG data folder. The backend is chosen once for the class and each test starts in fresh XDG
 * folders, so the store file is absent at first. The tests cover adding, reading and updating,
 * case-insensitive identifiers, owner-only permissions, reading from disk on every call,
 * byte-exact data and recovery from a damaged file.
 */
#include "support/TestMain.h"

#include "Platform/System/Keychain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Permission bits of a path, masked with 07777 so the file-type bits drop out: a regular file with
// mode 0100600 gives 0600. A failed stat gives 0, which never equals the modes checked.
mode_t permissionBits(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return 0;
    }
    return info.st_mode & 07777;
}

} // namespace

// The keychain's file store, the one that headless machines use.
class TestKeychain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Keychain::setBackendForTesting(Keychain::Backend::FileOnly); }
    void init() { TestEnvironment::freshXdgFolders(); }

    void storeLivesInDataHomeApartFromSettings()
    {
        QCOMPARE(Keychain::storePath(), TestEnvironment::dataHome() + QStringLiteral("/taskwall/keychain.json"));
        // Outside the configuration folder, so removing the settings leaves the keychain behind.
        QVERIFY(!Keychain::storePath().startsWith(TestEnvironment::configHome()));
    }

    void getOfMissingItemIsAbsentAndCreatesNothing()
    {
        QVERIFY(!Keychain::get(QStringLiteral("org.example.app")).has_value());
        // A read must not create the store file.
        QVERIFY(!QFileInfo::exists(Keychain::storePath()));
    }

    void addThenGet()
    {
        const QString id = QStringLiteral("org.example.app");
        QVERIFY(Keychain::add(id, "first"));
        QCOMPARE(Keychain::get(id), std::optional<QByteArray>("first"));

        // A second add under the same identifier, in any case, fails and keeps the item.
        QVERIFY(!Keychain::add(QStringLiteral("ORG.example.APP"), "second"));
        QCOMPARE(Keychain::get(id), std::optional<QByteArray>("first"));

        // Items with other identifiers live side by side.
        QVERIFY(Keychain::add(QStringLiteral("org.example.app.password"), "digest"));
        QCOMPARE(Keychain::get(id), std::optional<QByteArray>("first"));
        QCOMPARE(Keychain::get(QStringLiteral("org.example.app.password")), std::optional<QByteArray>("digest"));
    }

    void updateChangesOnlyExistingItems()
    {
        // Updating a missing item fails and does not create it.
        QVERIFY(!Keychain::update(QStringLiteral("org.example.missing"), "data"));
        QVERIFY(!Keychain::get(QStringLiteral("org.example.missing")).has_value());

        QVERIFY(Keychain::add(QStringLiteral("org.example.app"), "old"));
        QVERIFY(Keychain::update(QStringLiteral("org.example.app"), "new"));
        QCOMPARE(Keychain::get(QStringLiteral("org.example.app")), std::optional<QByteArray>("new"));
    }

    void identifiersMatchCaseInsensitively_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::newRow("upper asks lower") << QStringLiteral("Org.Example.App") << QStringLiteral("org.example.app");
        QTest::newRow("lower asks upper") << QStringLiteral("org.example.app") << QStringLiteral("ORG.EXAMPLE.APP");
        // Case folding must reach beyond ASCII, as with Ä and ω.
        QTest::newRow("non-ASCII letters") << QStringLiteral("Ärger.Ωmega") << QStringLiteral("ärger.ωMEGA");
    }

    void identifiersMatchCaseInsensitively()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QVERIFY(Keychain::add(stored, "value"));
        QCOMPARE(Keychain::get(asked), std::optional<QByteArray>("value"));
        QVERIFY(Keychain::update(asked, "changed"));
        QCOMPARE(Keychain::get(stored), std::optional<QByteArray>("changed"));
        // An add under another case is still a duplicate.
        QVERIFY(!Keychain::add(asked, "again"));
    }

    void fileAndFolderAreOwnerOnly()
    {
        // Even a folder that something else created open to others is tightened.
        const QString folder = QFileInfo(Keychain::storePath()).path();
        QVERIFY(QDir().mkpath(folder));
        // Made with group and world access first, to show the add tightens an existing folder to
        // 0700.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);

        QVERIFY(Keychain::add(QStringLiteral("org.example.app"), "secret"));
        QCOMPARE(permissionBits(folder), mode_t(0700));
        QCOMPARE(permissionBits(Keychain::storePath()), mode_t(0600));

        QVERIFY(Keychain::update(QStringLiteral("org.example.app"), "secret 2"));
        // Rewriting the file keeps it at 0600.
        QCOMPARE(permissionBits(Keychain::storePath()), mode_t(0600));
    }

    void itemsLiveOnDiskNotInMemory()
    {
        // Saved so the first data folder can be restored below.
        const QByteArray previousDataHome = qgetenv("XDG_DATA_HOME");
        QVERIFY(Keychain::add(QStringLiteral("org.example.app"), "kept"));

        // Another data folder is another keychain: nothing leaks over from memory.
        QTemporaryDir other;
        qputenv("XDG_DATA_HOME", QFile::encodeName(other.path()));
        // The store path follows XDG_DATA_HOME at each call, and absence here shows no item is
        // served from memory.
        QVERIFY(!Keychain::get(QStringLiteral("org.example.app")).has_value());

        // Back in the first folder, the item reads from the file as a new process would.
        qputenv("XDG_DATA_HOME", previousDataHome);
        QCOMPARE(Keychain::get(QStringLiteral("org.example.app")), std::optional<QByteArray>("kept"));
    }

    void dataRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("data");
        // Empty data is accepted here, while GlobalClass's setter refuses it.
        QTest::newRow("empty") << QByteArray();
        // Length 6 is given explicitly, since the embedded NUL bytes would otherwise end the
        // literal.
        QTest::newRow("NUL and high bytes") << QByteArray("\x00\x01\xff\xfe\x00z", 6);
        QTest::newRow("UTF-8 text") << QStringLiteral("密码摘要 ✓ 0123456789abcdef").toUtf8();
        QTest::newRow("32 hex digits") << QByteArray("0123456789abcdef0123456789abcdef");
        // Data that looks like the store's own JSON must come back as plain data.
        QTest::newRow("JSON-looking") << QByteArray("{\"items\":[],\"identifier\":\"x\"}");
    }

    void dataRoundTrips()
    {
        QFETCH(QByteArray, data);
        QVERIFY(Keychain::add(QStringLiteral("org.example.app"), data));
        QCOMPARE(Keychain::get(QStringLiteral("org.example.app")), std::optional<QByteArray>(data));
        // Appending ! makes the new value differ in every row, including empty, which becomes "!".
        QVERIFY(Keychain::update(QStringLiteral("org.example.app"), data + "!"));
        QCOMPARE(Keychain::get(QStringLiteral("org.example.app")), std::optional<QByteArray>(data + "!"));
    }

    void damagedFileReadsAsEmptyAndIsReplaced()
    {
        QVERIFY(QDir().mkpath(QFileInfo(Keychain::storePath()).path()));
        QFile file(Keychain::storePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written with default permissions and not valid JSON.
        file.write("not json {");
        file.close();

        QVERIFY(!Keychain::get(QStringLiteral("org.example.app")).has_value());
        QVERIFY(Keychain::add(QStringLiteral("org.example.app"), "fresh"));
        QCOMPARE(Keychain::get(QStringLiteral("org.example.app")), std::optional<QByteArray>("fresh"));
        // The replaced file is back to owner-only.
        QCOMPARE(permissionBits(Keychain::storePath()), mode_t(0600));
    }

    void emptyIdentifierIsRefused()
    {
        // An empty identifier is refused by add, update and get alike.
        QVERIFY(!Keychain::add(QString(), "data"));
        QVERIFY(!Keychain::update(QString(), "data"));
        QVERIFY(!Keychain::get(QString()).has_value());
    }
};

TASKWALL_TEST_MAIN(TestKeychain)
#include "tst_keychain.moc"
