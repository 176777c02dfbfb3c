#include "support/TestMain.h"

#include "Platform/OfferWall/WapsIdentifiers.h"
#include "Platform/System/DeviceFacts.h"
#include "Platform/System/Keychain.h"
#include "Platform/System/Reachability.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/UI/UrlOpener.h"

#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(Reachability::Status)

namespace {

const QString kBundle = QStringLiteral("org.taskwall.test.bundle");

// Header and rows as the kernel writes them.
const QByteArray kIpv4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
const QByteArray kIpv4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
const QByteArray kIpv4Subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
const QByteArray kIpv6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
const QByteArray kIpv6LoopbackReject = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                       "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
const QByteArray kIpv6Subnet = "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
                               "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n";

} // namespace

// Device facts, reachability, the URL opener and network 7's identifiers: the platform facts
// that the device identity and the device report are made of.
class TestDeviceFacts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Keychain::setBackendForTesting(Keychain::Backend::FileOnly); }

    void cleanup()
    {
        DeviceFacts::resetForTesting();
        Reachability::resetForTesting();
        UrlOpener::setRecorderForTesting(nullptr);
        WapsIdentifiers::forgetCachedForTesting();
    }

    void machineFactsOnLinux()
    {
        QCOMPARE(DeviceFacts::deviceName(), QSysInfo::machineHostName());
        QVERIFY(!DeviceFacts::hardwareModel().isEmpty());
        QVERIFY(!DeviceFacts::systemName().isEmpty());
        QVERIFY(!DeviceFacts::systemVersion().isEmpty());
        QVERIFY(!DeviceFacts::serialNumber().has_value());
        QVERIFY(DeviceFacts::wifiNetworkInfos().isEmpty());
        QVERIFY(DeviceFacts::systemVersionNumber() >= 8.0);
        QCOMPARE(DeviceFacts::interfaceIdiom(), DeviceFacts::InterfaceIdiom::Phone);
    }

    void linkLayerAddressIsFirstActiveInterfaceAddress()
    {
        QString expected;
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface& interface : interfaces) {
            const auto flags = interface.flags();
            const QString address = interface.hardwareAddress();
            if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
                && !flags.testFlag(QNetworkInterface::IsLoopBack) && address.size() == 17
                && address != QLatin1String("00:00:00:00:00:00")) {
                expected = address.toUpper();
                break;
            }
        }
        const auto address = DeviceFacts::linkLayerAddress();
        if (expected.isEmpty()) {
            QVERIFY(!address.has_value());
            QSKIP("this machine has no active interface with a hardware address");
        }
        QVERIFY(address.has_value());
        QCOMPARE(address->size(), 6);
        QCOMPARE(QString::fromLatin1(address->toHex(':').toUpper()), expected);
    }

    void everyFactCanBeSetAndReset()
    {
        DeviceFacts::Facts facts = DeviceFacts::systemFacts();
        facts.deviceName = QStringLiteral("张三的 iPhone");
        facts.hardwareModel = QStringLiteral("iPhone7,2");
        facts.systemName = QStringLiteral("iPhone OS");
        facts.systemVersion = QStringLiteral("6.1.4");
        facts.serialNumber = QStringLiteral("C02TEST0SERIAL");
        facts.linkLayerAddress = QByteArray::fromHex("a1b2c3d4e5f6");
        facts.wifiNetworkInfos = {QVariantMap{}, QVariantMap{{QStringLiteral("SSID"), QStringLiteral("office")},
                                                            {QStringLiteral("BSSID"), QStringLiteral("0:1:2:3:4:5")}}};
        facts.systemVersionNumber = 6.1;
        facts.interfaceIdiom = DeviceFacts::InterfaceIdiom::Pad;
        DeviceFacts::setFactsForTesting(facts);

        QCOMPARE(DeviceFacts::deviceName(), QStringLiteral("张三的 iPhone"));
        QCOMPARE(DeviceFacts::hardwareModel(), QStringLiteral("iPhone7,2"));
        QCOMPARE(DeviceFacts::systemName(), QStringLiteral("iPhone OS"));
        QCOMPARE(DeviceFacts::systemVersion(), QStringLiteral("6.1.4"));
        QCOMPARE(DeviceFacts::serialNumber(), std::optional<QString>(QStringLiteral("C02TEST0SERIAL")));
        QCOMPARE(DeviceFacts::linkLayerAddress(), std::optional<QByteArray>(QByteArray::fromHex("a1b2c3d4e5f6")));
        QCOMPARE(DeviceFacts::wifiNetworkInfos().size(), 2);
        QCOMPARE(DeviceFacts::wifiNetworkInfos().at(1).value(QStringLiteral("SSID")).toString(), QStringLiteral("office"));
        QCOMPARE(DeviceFacts::systemVersionNumber(), 6.1);
        QCOMPARE(DeviceFacts::interfaceIdiom(), DeviceFacts::InterfaceIdiom::Pad);

        // Facts can also be made absent.
        facts.linkLayerAddress.reset();
        facts.serialNumber.reset();
        DeviceFacts::setFactsForTesting(facts);
        QVERIFY(!DeviceFacts::linkLayerAddress().has_value());
        QVERIFY(!DeviceFacts::serialNumber().has_value());

        DeviceFacts::resetForTesting();
        QCOMPARE(DeviceFacts::deviceName(), QSysInfo::machineHostName());
        QCOMPARE(DeviceFacts::hardwareModel(), DeviceFacts::systemFacts().hardwareModel);
        QVERIFY(!DeviceFacts::serialNumber().has_value());
        QVERIFY(DeviceFacts::wifiNetworkInfos().isEmpty());
        QVERIFY(DeviceFacts::systemVersionNumber() >= 8.0);
        QCOMPARE(DeviceFacts::interfaceIdiom(), DeviceFacts::InterfaceIdiom::Phone);
    }

    void reachabilityStatusesCanBeSet_data()
    {
        QTest::addColumn<Reachability::Status>("localWiFi");
        QTest::addColumn<Reachability::Status>("internet");
        QTest::newRow("Wi-Fi with Internet")
            << Reachability::Status::ReachableViaWiFi << Reachability::Status::ReachableViaWiFi;
        QTest::newRow("mobile data only") << Reachability::Status::NotReachable << Reachability::Status::ReachableViaWWAN;
        QTest::newRow("Wi-Fi without Internet")
            << Reachability::Status::ReachableViaWiFi << Reachability::Status::NotReachable;
        QTest::newRow("offline") << Reachability::Status::NotReachable << Reachability::Status::NotReachable;
    }

    void reachabilityStatusesCanBeSet()
    {
        QFETCH(Reachability::Status, localWiFi);
        QFETCH(Reachability::Status, internet);
        Reachability::setStatusForTesting(Reachability::Target::LocalWiFi, localWiFi);
        Reachability::setStatusForTesting(Reachability::Target::Internet, internet);
        QCOMPARE(Reachability::currentStatus(Reachability::Target::LocalWiFi), localWiFi);
        QCOMPARE(Reachability::currentStatus(Reachability::Target::Internet), internet);
    }

    void reachabilityOfTheMachine()
    {
        Reachability::setStatusForTesting(Reachability::Target::Internet, Reachability::Status::ReachableViaWWAN);
        Reachability::resetForTesting();

        bool anyActive = false;
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface& interface : interfaces) {
            const auto flags = interface.flags();
            anyActive = anyActive
                || (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
                    && !flags.testFlag(QNetworkInterface::IsLoopBack));
        }
        QCOMPARE(Reachability::currentStatus(Reachability::Target::LocalWiFi),
                 anyActive ? Reachability::Status::ReachableViaWiFi : Reachability::Status::NotReachable);
        // A desktop never reports the mobile network.
        QVERIFY(Reachability::currentStatus(Reachability::Target::Internet) != Reachability::Status::ReachableViaWWAN);
    }

    void defaultRouteIsFoundInRoutingTables_data()
    {
        QTest::addColumn<QByteArray>("ipv4");
        QTest::addColumn<QByteArray>("ipv6");
        QTest::addColumn<bool>("expected");
        QTest::newRow("IPv4 default route") << kIpv4Header + kIpv4Default + kIpv4Subnet << kIpv6Subnet << true;
        QTest::newRow("IPv4 subnet only") << kIpv4Header + kIpv4Subnet << kIpv6Subnet + kIpv6LoopbackReject << false;
        QTest::newRow("IPv4 default route down")
            << kIpv4Header + QByteArray(kIpv4Default).replace("0003", "0002") << QByteArray() << false;
        QTest::newRow("IPv4 reject route")
            << kIpv4Header + QByteArray(kIpv4Default).replace("0003", "0203") << QByteArray() << false;
        QTest::newRow("IPv4 default on loopback")
            << kIpv4Header + QByteArray(kIpv4Default).replace("eth0", "lo") << QByteArray() << false;
        QTest::newRow("IPv6 default route only") << kIpv4Header + kIpv4Subnet << kIpv6Subnet + kIpv6Default << true;
        QTest::newRow("IPv6 loopback reject route only") << kIpv4Header << kIpv6LoopbackReject << false;
        QTest::newRow("no tables") << QByteArray() << QByteArray() << false;
    }

    void defaultRouteIsFoundInRoutingTables()
    {
        QFETCH(QByteArray, ipv4);
        QFETCH(QByteArray, ipv6);
        QFETCH(bool, expected);
        QCOMPARE(Reachability::hasDefaultRoute(ipv4, ipv6), expected);
    }

    void urlOpenerAcceptsOnlyWebLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("http") << QStringLiteral("http://example.com/app/download?id=1") << true;
        QTest::newRow("https") << QStringLiteral("https://example.com/") << true;
        QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://example.com/x") << true;
        QTest::newRow("manifest install")
            << QStringLiteral("itms-services://?action=download-manifest&url=https://example.com/app.plist") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://example.com/app") << false;
        QTest::newRow("http without host") << QStringLiteral("http:///path") << false;
        QTest::newRow("relative") << QStringLiteral("example.com/app") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void urlOpenerAcceptsOnlyWebLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        UrlOpener::Recorder recorder;
        UrlOpener::setRecorderForTesting(&recorder);

        QCOMPARE(UrlOpener::canOpenURL(QUrl(url)), accepted);
        QCOMPARE(UrlOpener::openURL(QUrl(url)), accepted);
        QCOMPARE(recorder.opened, accepted ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
    }

    void urlOpenerTestCanRefuseWebLinks()
    {
        UrlOpener::Recorder recorder;
        recorder.canOpen = false;
        UrlOpener::setRecorderForTesting(&recorder);
        QVERIFY(!UrlOpener::canOpenURL(QUrl(QStringLiteral("https://example.com/"))));
        QVERIFY(!UrlOpener::openURL(QUrl(QStringLiteral("https://example.com/"))));
        QVERIFY(recorder.opened.isEmpty());
    }

    void wapsOpenIdAndIdfaAreNotGiven()
    {
        QVERIFY(!WapsIdentifiers::openId().has_value());
        QVERIFY(!WapsIdentifiers::idfa().has_value());
    }

    void wapsIdfvIsStableAndSurvivesReinstall()
    {
        TestEnvironment::freshXdgFolders();
        const QRegularExpression uuidText(
            QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));

        const auto first = WapsIdentifiers::idfv(kBundle);
        QVERIFY(first.has_value());
        QVERIFY2(uuidText.match(*first).hasMatch(), qPrintable(*first));
        QCOMPARE(WapsIdentifiers::idfv(kBundle), first);
        QCOMPARE(Keychain::get(kBundle + QStringLiteral(".idfv")), std::optional<QByteArray>(first->toUtf8()));

        // Reinstall: a new process (nothing in memory) with fresh settings, same keychain.
        WapsIdentifiers::forgetCachedForTesting();
        QTemporaryDir freshConfig;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(freshConfig.path()));
        UserDefaults::resetStandardUserDefaults();
        QCOMPARE(WapsIdentifiers::idfv(kBundle), first);

        // Another application gets its own identifier.
        const auto other = WapsIdentifiers::idfv(QStringLiteral("org.taskwall.other"));
        QVERIFY(other.has_value());
        QVERIFY(*other != *first);

        // A damaged item is replaced by a fresh identifier, which is then kept.
        WapsIdentifiers::forgetCachedForTesting();
        QVERIFY(Keychain::update(kBundle + QStringLiteral(".idfv"), "garbage"));
        const auto repaired = WapsIdentifiers::idfv(kBundle);
        QVERIFY(uuidText.match(*repaired).hasMatch());
        QVERIFY(*repaired != *first);
        QCOMPARE(Keychain::get(kBundle + QStringLiteral(".idfv")), std::optional<QByteArray>(repaired->toUtf8()));
    }

    void wapsIdfvIsNewWhenTheKeychainIsLost()
    {
        TestEnvironment::freshXdgFolders();
        const auto first = WapsIdentifiers::idfv(kBundle);
        WapsIdentifiers::forgetCachedForTesting();
        TestEnvironment::freshXdgFolders();
        const auto second = WapsIdentifiers::idfv(kBundle);
        QVERIFY(first.has_value() && second.has_value());
        QVERIFY(*first != *second);
    }
};

TASKWALL_TEST_MAIN(TestDeviceFacts)
#include "tst_devicefacts.moc"
