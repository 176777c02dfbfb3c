/*
 * Answers questions about the machine using `QSysInfo`, `uname` and the active network interfaces.
 * Each getter first takes a copy of a mutex-guarded test override and returns that copy's field
 * when it is set; otherwise it asks the machine again on every call. `systemFacts` always reads
 * the machine and ignores the override. Without an override the serial number and Wi-Fi infos are
 * always empty, and the version number and interface idiom are fixed constants.
 */
#include "Platform/System/DeviceFacts.h"

#include "Platform/System/ActiveInterfaces.h"

#include <QSysInfo>

#include <mutex>

#include <sys/utsname.h>

namespace {

constexpr double kSystemVersionNumber = 8.0;
constexpr qsizetype kLinkLayerAddressLength = 6;

// The mutex guards only `overrides`. `testFacts` returns a copy, so getters read one consistent
// snapshot without holding the lock.
std::mutex overrideMutex;
std::optional<DeviceFacts::Facts> overrides;

std::optional<DeviceFacts::Facts> testFacts()
{
    const std::lock_guard lock(overrideMutex);
    return overrides;
}

QString machineName()
{
    struct utsname names {};
    if (::uname(&names) != 0) {
        // If `uname` fails, the CPU architecture is reported as the model instead.
        return QSysInfo::currentCpuArchitecture();
    }
    return QString::fromUtf8(names.machine);
}

QString systemNameOfMachine()
{
    const QString product = QSysInfo::productType();
    // `QSysInfo` answers "unknown" when it cannot identify the product; the kernel type is used
    // then, and likewise the kernel version below.
    return product == QLatin1String("unknown") ? QSysInfo::kernelType() : product;
}

QString systemVersionOfMachine()
{
    const QString version = QSysInfo::productVersion();
    return version == QLatin1String("unknown") ? QSysInfo::kernelVersion() : version;
}

std::optional<QByteArray> linkLayerAddressOfMachine()
{
    const auto interfaces = activeNetworkInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        // Qt gives the address as colon-separated hex text; `fromHex` skips the colons, so
        // "AA:BB:CC:DD:EE:FF" becomes six bytes.
        const QByteArray address = QByteArray::fromHex(interface.hardwareAddress().toLatin1());
        // Empty addresses, addresses of another length and addresses whose six bytes are all zero
        // are skipped, so the first remaining interface wins.
        if (address.size() == kLinkLayerAddressLength && address.count('\0') != kLinkLayerAddressLength) {
            return address;
        }
    }
    return std::nullopt;
}

} // namespace

DeviceFacts::Facts DeviceFacts::systemFacts()
{
    Facts facts;
    facts.deviceName = QSysInfo::machineHostName();
    facts.hardwareModel = machineName();
    facts.systemName = systemNameOfMachine();
    facts.systemVersion = systemVersionOfMachine();
    facts.serialNumber = std::nullopt;
    facts.linkLayerAddress = linkLayerAddressOfMachine();
    facts.systemVersionNumber = kSystemVersionNumber;
    facts.interfaceIdiom = InterfaceIdiom::Phone;
    return facts;
}

QString DeviceFacts::deviceName()
{
    const auto facts = testFacts();
    // With test facts set, their host name is returned even if it is empty.
    return facts ? facts->deviceName : QSysInfo::machineHostName();
}

QString DeviceFacts::hardwareModel()
{
    const auto facts = testFacts();
    return facts ? facts->hardwareModel : machineName();
}

QString DeviceFacts::systemName()
{
    const auto facts = testFacts();
    return facts ? facts->systemName : systemNameOfMachine();
}

QString DeviceFacts::systemVersion()
{
    const auto facts = testFacts();
    return facts ? facts->systemVersion : systemVersionOfMachine();
}

std::optional<QString> DeviceFacts::serialNumber()
{
    const auto facts = testFacts();
    return facts ? facts->serialNumber : std::nullopt;
}

std::optional<QByteArray> DeviceFacts::linkLayerAddress()
{
    const auto facts = testFacts();
    return facts ? facts->linkLayerAddress : linkLayerAddressOfMachine();
}

QList<QVariantMap> DeviceFacts::wifiNetworkInfos()
{
    const auto facts = testFacts();
    return facts ? facts->wifiNetworkInfos : QList<QVariantMap>{};
}

double DeviceFacts::systemVersionNumber()
{
    const auto facts = testFacts();
    return facts ? facts->systemVersionNumber : kSystemVersionNumber;
}

DeviceFacts::InterfaceIdiom DeviceFacts::interfaceIdiom()
{
    const auto facts = testFacts();
    return facts ? facts->interfaceIdiom : InterfaceIdiom::Phone;
}

void DeviceFacts::setFactsForTesting(const Facts& facts)
{
    const std::lock_guard lock(overrideMutex);
    overrides = facts;
}

void DeviceFacts::resetForTesting()
{
    const std::lock_guard lock(overrideMutex);
    overrides.reset();
}
