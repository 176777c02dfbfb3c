// The device identifier, the user key, the device facts the report needs and the keychain helpers.
#include "General/AppCore.h"
#include "General/DeviceIntegrity.h"
#include "General/DeviceReport.h"
#include "General/GlobalClass.h"
#include "General/GlobalFlags.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/Keychain.h"
#include "Platform/System/Reachability.h"
#include "Platform/System/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestMain.h"
#include "support/TestSettings.h"

#include <QFile>
#include <QRegularExpression>

namespace {
// Accepts only a string made wholly of 32 lowercase hexadecimal digits; the anchors make 31 or 33
// digits fail.
bool isIdentifier(const QString& text)
{
    return QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(text).hasMatch();
}

// A core whose offer-wall library hands out these identifiers.
class CoreWithWallIdentifiers : public AppCore
{
public:
    CoreWithWallIdentifiers(const AppSettings& settings, const OfferWallDeviceIdentifiers& identifiers)
        : AppCore(settings)
        , m_identifiers(identifiers)
    {
    }
    // Returning fixed values here lets the report test predict exactly what lands in the OpenID,
    // IDFA and IDFV fields.
    OfferWallDeviceIdentifiers offerWallDeviceIdentifiers() const override { return m_identifiers; }

private:
    OfferWallDeviceIdentifiers m_identifiers;
};
} // namespace

// Checks how the device identifier is made, cached, stored and recovered, where the user key comes
// from, and what the device report prints.
class TestIdentity : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppCore> m_core;

    // A new process on the same device: nothing in memory, the same settings and keychain.
    void relaunch()
    {
        // The old core goes first, so two cores never exist at once while the settings are
        // reloaded.
        m_core.reset();
        // Drops the in-memory settings so the next read goes back to storage; that is how the
        // reinstall test sees its deleted settings file as gone.
        UserDefaults::resetStandardUserDefaults();
        m_core = std::make_unique<AppCore>(TestSettings::forServer(QStringLiteral("http://127.0.0.1:9")));
        // The user-key test writes the account into this object, so each core needs one before any
        // test runs.
        m_core->setCommonUserInfo(ResultInfoClass::initWithCommon());
    }

private slots:
    void init()
    {
        // New, empty settings and keychain locations for each test, so nothing stored by an
        // earlier test can be found.
        TestEnvironment::freshXdgFolders();
        // Clears process-wide state so one test's answers cannot carry into the next.
        AppCore::resetProcessStateForTesting();
        DeviceFacts::resetForTesting();
        relaunch();
    }

    void cleanup()
    {
        m_core.reset();
        // Tests may force device facts, an integrity verdict or a reachability status; all three
        // are put back here.
        DeviceFacts::resetForTesting();
        DeviceIntegrity::setVerdictForTesting(std::nullopt);
        Reachability::resetForTesting();
    }

    void identifierIsMadeOnceAndKept()
    {
        // The first call creates the identifier and writes it both to the settings under
        // AppUserKey and to the keychain under the bundle identifier.
        const QString first = AppCore::uniqueDeviceIdentifier();
        QVERIFY(isIdentifier(first));
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("AppUserKey"), first);
        QCOMPARE(GlobalClass::getItemFromKeyChainWithIdentifier(m_core->settings().bundleIdentifier),
                 std::optional<QByteArray>(first.toUtf8()));

        // Later calls answer from memory, whatever the settings say now.
        UserDefaults::standardUserDefaults().setString("AppUserKey", QString(32, QLatin1Char('a')));
        QCOMPARE(AppCore::uniqueDeviceIdentifier(), first);

        relaunch();
        // After a relaunch the settings value wins even though the keychain still holds the first
        // identifier, since 32 'a' characters pass the format check.
        QCOMPARE(AppCore::uniqueDeviceIdentifier(), QString(32, QLatin1Char('a')));
    }

    void reinstallFindsTheKeychainCopy()
    {
        const QString first = AppCore::uniqueDeviceIdentifier();
        // Deleting the settings file while the keychain survives mirrors a reinstall.
        QVERIFY(QFile::remove(UserDefaults::filePath()));
        relaunch();
        QCOMPARE(AppCore::uniqueDeviceIdentifier(), first);
        // The keychain copy is also written back into the settings.
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("AppUserKey"), first);
    }

    // Each row breaks the 32-lowercase-hex rule one way: length 0, 3 or 33, capitals, a non-hex
    // letter, a trailing newline (33 characters) or a leading blank (still 32).
    void malformedStoredIdentifierIsNotTrusted_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "";
        QTest::newRow("upper case") << QString(32, QLatin1Char('A'));
        QTest::newRow("too short") << "abc";
        QTest::newRow("not hex") << QString(32, QLatin1Char('z'));
        QTest::newRow("too long") << QString(33, QLatin1Char('a'));
        QTest::newRow("hex then a line break") << QString(32, QLatin1Char('a')) + QLatin1Char('\n');
        QTest::newRow("hex after a blank") << QLatin1Char(' ') + QString(31, QLatin1Char('a'));
    }

    void malformedStoredIdentifierIsNotTrusted()
    {
        QFETCH(QString, stored);
        // A valid identifier, 31 'b' followed by 'c', so a match can only come from this keychain
        // item.
        const QString kept = QString(31, QLatin1Char('b')) + QLatin1Char('c');
        Keychain::add(m_core->settings().bundleIdentifier, kept.toUtf8());
        UserDefaults::standardUserDefaults().setString("AppUserKey", stored);
        // The bad setting is ignored and the keychain value used; the next check shows it also
        // replaced the bad setting.
        QCOMPARE(AppCore::uniqueDeviceIdentifier(), kept);
        QCOMPARE(UserDefaults::standardUserDefaults().stringForKey("AppUserKey"), kept);
    }

    // Rows on both sides of system version 7.0, the point at which the test expects the link
    // address to stop seeding the identifier.
    void identifierSeed_data()
    {
        QTest::addColumn<double>("version");
        QTest::addColumn<bool>("hasMac");
        QTest::newRow("system 8, from a UUID") << 8.0 << true;
        QTest::newRow("system 6.1, from the link address") << 6.1 << true;
        QTest::newRow("system 6.1 without link address") << 6.1 << false;
    }

    void identifierSeed()
    {
        QFETCH(double, version);
        QFETCH(bool, hasMac);
        DeviceFacts::Facts facts = DeviceFacts::systemFacts();
        facts.systemVersionNumber = version;
        facts.linkLayerAddress = hasMac ? std::optional<QByteArray>(QByteArray::fromHex("0a1b2c3d4e5f")) : std::nullopt;
        DeviceFacts::setFactsForTesting(facts);

        const QString identifier = AppCore::uniqueDeviceIdentifier();
        QVERIFY(isIdentifier(identifier));
        const AppSettings& settings = m_core->settings();
        // The expected address-based seed: MD5 of bundle identifier, upper-case colon-separated
        // address and salt.
        const QString fromMac =
            GlobalClass::stringFromMD5(settings.bundleIdentifier + "0A:1B:2C:3D:4E:5F" + settings.deviceIdSalt);
        // True only for 6.1 with an address; for 8.0 the address is present but unused, and 6.1
        // without one must fall back to something else.
        QCOMPARE(identifier == fromMac, version < 7.0 && hasMac);

        // Two installations without the keychain copy get different identifiers from system 7 on.
        if (version >= 7.0) {
            // Wipes both settings and keychain, so the next identifier is made from scratch; a
            // different result shows it does not come from fixed device facts.
            TestEnvironment::freshXdgFolders();
            relaunch();
            QVERIFY(AppCore::uniqueDeviceIdentifier() != identifier);
        }
    }

    void userKey_data()
    {
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("source"); // "device", "serial", "account" or "" for absent
        // Rows in order of precedence: the global flag, then a serial number, then the account,
        // else no key.
        QTest::newRow("bound to the device") << true << "SN1" << "acct" << "device";
        QTest::newRow("serial number") << false << "SN1" << "acct" << "serial";
        QTest::newRow("account") << false << "" << "acct" << "account";
        QTest::newRow("neither") << false << "" << "" << "";
    }

    void userKey()
    {
        QFETCH(bool, bound);
        QFETCH(QString, serial);
        QFETCH(QString, account);
        QFETCH(QString, source);
        g_isUnKeepPoint = bound;
        DeviceFacts::Facts facts = DeviceFacts::systemFacts();
        facts.serialNumber = serial.isEmpty() ? std::nullopt : std::optional<QString>(serial);
        DeviceFacts::setFactsForTesting(facts);
        m_core->commonUserInfo()->setCommon_userInfoAccount(account);

        // Serial and account keys are the MD5 of the salt followed by the value.
        const QString salt = m_core->settings().deviceIdSalt;
        const QString key = GlobalClass::uniqueDeviceIdentifier();
        if (source == "device") {
            QCOMPARE(key, AppCore::uniqueDeviceIdentifier());
        } else if (source == "serial") {
            QCOMPARE(key, GlobalClass::stringFromMD5(salt + serial));
        } else if (source == "account") {
            QCOMPARE(key, GlobalClass::stringFromMD5(salt + account));
        } else {
            // A null string, not merely an empty one, when there is no source.
            QVERIFY(key.isNull());
        }
    }

    void deviceFactsHelpers()
    {
        DeviceFacts::Facts facts = DeviceFacts::systemFacts();
        facts.linkLayerAddress = QByteArray::fromHex("00aabb0c0d0e");
        // The first Wi-Fi entry is empty, so reading home proves empty entries are passed over.
        facts.wifiNetworkInfos = {QVariantMap{}, QVariantMap{{"SSID", "home"}, {"BSSID", "aa:bb"}}};
        DeviceFacts::setFactsForTesting(facts);
        QCOMPARE(GlobalClass::macAddress(), QStringLiteral("00:AA:BB:0C:0D:0E"));
        QCOMPARE(GlobalClass::queryRouterInfo()->value("SSID").toString(), QStringLiteral("home"));

        facts.linkLayerAddress.reset();
        facts.wifiNetworkInfos = {QVariantMap{}, QVariantMap{}};
        DeviceFacts::setFactsForTesting(facts);
        QVERIFY(GlobalClass::macAddress().isNull());
        QVERIFY(!GlobalClass::queryRouterInfo().has_value());

        const QString uuid = GlobalClass::queryUniqueStrByUUID();
        QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(uuid).hasMatch());
    }

    void keychainHelpers()
    {
        // Empty data is refused and stores nothing.
        QVERIFY(!GlobalClass::setItemToKeyChainWithIdentifier("item", QByteArray()));
        QVERIFY(!GlobalClass::getItemFromKeyChainWithIdentifier("item").has_value());
        QVERIFY(GlobalClass::setItemToKeyChainWithIdentifier("item", "one"));
        // A second set on an existing item succeeds and replaces the value, unlike a plain
        // keychain add.
        QVERIFY(GlobalClass::setItemToKeyChainWithIdentifier("item", "two"));
        // Read back under different case: the lookup ignores case.
        QCOMPARE(*GlobalClass::getItemFromKeyChainWithIdentifier("ITEM"), QByteArray("two"));
        // Empty data is refused even for an existing item, which keeps its value.
        QVERIFY(!GlobalClass::setItemToKeyChainWithIdentifier("item", QByteArray()));
        QCOMPARE(*GlobalClass::getItemFromKeyChainWithIdentifier("item"), QByteArray("two"));
        QVERIFY(!GlobalClass::updateItemInKeyChainWithIdentifier("missing", "x"));
    }

    void reportText()
    {
        DeviceReport report;
        report.name = "desk";
        report.model = "x86_64";
        report.systemName = "debian";
        report.systemVersion = "12";
        report.mac = "00:AA:BB:0C:0D:0E";
        report.idfv = "ABC";
        report.integrityFlagged = true;
        report.netType = "Wifi";
        report.build = DeviceReport::buildField("2.3.4");
        // Unset fields print (null); the build field is a month abbreviation, space-padded day,
        // year and time, then an underscore and the version.
        const QRegularExpression pattern(QStringLiteral(
            "^\\[Name:\\]desk\\[Model:\\]x86_64\\[System:\\]debian\\[Version:\\]12\\[Serial:\\]\\(null\\)"
            "\\[Mac:\\]00:AA:BB:0C:0D:0E\\[OpenID:\\]\\(null\\)\\[IDFA:\\]\\(null\\)\\[IDFV:\\]ABC"
            "\\[Integrity:\\]1\\[NetType:\\]Wifi\\[SSID:\\]\\(null\\)\\[BSSID:\\]\\(null\\)"
            "\\[Version:\\][A-Z][a-z]{2} [ 1-3][0-9] \\d{4} \\d{2}:\\d{2}:\\d{2}_2\\.3\\.4$"));
        QVERIFY2(pattern.match(report.text()).hasMatch(), qPrintable(report.text()));
    }

    // The report as the core writes it for the server, every fact with a value of its own: two
    // values swapped, or one in another's field, cannot pass.
    void reportCarriesEachFactInItsOwnField()
    {
        DeviceFacts::Facts facts = DeviceFacts::systemFacts();
        facts.deviceName = "desk-7";
        facts.hardwareModel = "riscv64";
        facts.systemName = "debian";
        facts.systemVersion = "12.5";
        facts.serialNumber = "SN4711";
        facts.linkLayerAddress = QByteArray::fromHex("00aabb0c0d0e");
        facts.wifiNetworkInfos = {QVariantMap{{"SSID", "home-net"}, {"BSSID", "a0:b1:c2:d3:e4:f5"}}};
        DeviceFacts::setFactsForTesting(facts);
        // A true verdict prints 1, and a mobile-data status prints 3G in the NetType field.
        DeviceIntegrity::setVerdictForTesting(true);
        Reachability::setStatusForTesting(Reachability::Target::Internet, Reachability::Status::ReachableViaWWAN);
        // Reset first so only one core exists; the replacement supplies the three offer-wall
        // identifiers.
        m_core.reset();
        m_core = std::make_unique<CoreWithWallIdentifiers>(TestSettings::forServer(QStringLiteral("http://127.0.0.1:9")),
                                                           OfferWallDeviceIdentifiers{"open-1", "idfa-2", "IDFV-3"});

        QCOMPARE(m_core->deviceReportText(),
                 "[Name:]desk-7[Model:]riscv64[System:]debian[Version:]12.5[Serial:]SN4711[Mac:]00:AA:BB:0C:0D:0E"
                 "[OpenID:]open-1[IDFA:]idfa-2[IDFV:]IDFV-3[Integrity:]1[NetType:]3G[SSID:]home-net"
                 "[BSSID:]a0:b1:c2:d3:e4:f5[Version:]"
                     + DeviceReport::buildField("2.3.4"));
    }
};

TASKWALL_TEST_MAIN(TestIdentity)
#include "tst_identity.moc"
