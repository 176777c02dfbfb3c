#include "Platform/System/SecretServiceSession.h"

// GIO's headers use "signals" as a member name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

const char* const kServiceName = "org.freedesktop.secrets";

const SecretSchema* itemSchema()
{
    static const SecretSchema schema = {
        "org.taskwall.GenericPassword",
        SECRET_SCHEMA_NONE,
        {
            {"identifier", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

// Without an explicit address GIO would try to autolaunch a bus, which may start programs
// tied to the display; a session without a bus simply has no Secret Service.
bool sessionBusIsConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

// Cancels the GCancellable of each watch whose deadline passes before the watch ends. Every
// watch in the process shares one thread, started with the first and kept until the process
// ends: a thread of its own per keychain call would be started and joined on every call (four
// times on a first launch, before the window shows). A watch holds a reference to its
// cancellable, so an expiry that races the owner's clean-up never touches a freed object.
class DeadlineThread
{
public:
    using Clock = std::chrono::steady_clock;

    static DeadlineThread& shared()
    {
        static DeadlineThread thread;
        return thread;
    }

    void watch(GCancellable* cancellable, Clock::time_point deadline)
    {
        g_object_ref(cancellable);
        {
            const std::lock_guard lock(m_mutex);
            m_watches.push_back({cancellable, deadline});
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { run(); });
            }
        }
        m_condition.notify_one();
    }

    // Nothing happens when the watch has expired already.
    void unwatch(GCancellable* cancellable)
    {
        bool found = false;
        {
            const std::lock_guard lock(m_mutex);
            const auto it = std::find_if(m_watches.begin(), m_watches.end(),
                                         [cancellable](const Watch& watch) { return watch.cancellable == cancellable; });
            if (it != m_watches.end()) {
                m_watches.erase(it);
                found = true;
            }
        }
        if (found) {
            g_object_unref(cancellable);
        }
    }

    ~DeadlineThread()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_condition.notify_one();
        if (m_thread.joinable()) {
            m_thread.join();
        }
        for (const Watch& watch : m_watches) {
            g_object_unref(watch.cancellable);
        }
    }

    DeadlineThread(const DeadlineThread&) = delete;
    DeadlineThread& operator=(const DeadlineThread&) = delete;

private:
    struct Watch {
        GCancellable* cancellable;
        Clock::time_point deadline;
    };

    DeadlineThread() = default;

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (m_watches.empty()) {
                m_condition.wait(lock);
                continue;
            }
            const auto earliest = std::min_element(m_watches.begin(), m_watches.end(), [](const Watch& a, const Watch& b) {
                return a.deadline < b.deadline;
            });
            if (Clock::now() < earliest->deadline) {
                m_condition.wait_until(lock, earliest->deadline);
                continue;
            }
            GCancellable* const expired = earliest->cancellable;
            m_watches.erase(earliest);
            // Cancelling runs the owner's handlers: never under the lock that unwatch takes.
            lock.unlock();
            g_cancellable_cancel(expired);
            g_object_unref(expired);
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::vector<Watch> m_watches;
    bool m_stopping = false;
    std::thread m_thread;
};

// Watches one cancellable for as long as it lives.
class Watchdog
{
public:
    Watchdog(GCancellable* cancellable, DeadlineThread::Clock::time_point deadline)
        : m_cancellable(cancellable)
    {
        DeadlineThread::shared().watch(cancellable, deadline);
    }

    ~Watchdog() { DeadlineThread::shared().unwatch(m_cancellable); }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    GCancellable* const m_cancellable;
};

struct HashTableDeleter {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableDeleter>;

Attributes attributesFor(const QString& identifier)
{
    Attributes attributes(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    g_hash_table_insert(attributes.get(), g_strdup("identifier"),
                        g_strdup(identifier.toCaseFolded().toUtf8().constData()));
    return attributes;
}

void clearError(GError*& error)
{
    g_clear_error(&error);
}

} // namespace

struct SecretServiceSession::State {
    explicit State(std::chrono::milliseconds budget)
        : deadline(std::chrono::steady_clock::now() + budget)
        , cancellable(g_cancellable_new())
    {
    }

    ~State()
    {
        if (collection) {
            g_object_unref(collection);
        }
        if (service) {
            g_object_unref(service);
        }
        g_object_unref(cancellable);
    }

    int remainingMilliseconds() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 1));
    }

    bool serviceOwnsItsName(GDBusConnection* bus)
    {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", kServiceName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
            remainingMilliseconds(), cancellable, &error);
        clearError(error);
        if (!reply) {
            return false;
        }
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        return owned;
    }

    void open()
    {
        if (!sessionBusIsConfigured()) {
            return;
        }
        // From here on every call may block on the bus.
        watchdog.emplace(cancellable, deadline);
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, &error);
        clearError(error);
        if (!bus) {
            return;
        }
        // GIO's shared connection would otherwise end the whole program when the bus goes away.
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        const bool running = serviceOwnsItsName(bus);
        g_object_unref(bus);
        if (!running) {
            return;
        }
        service = secret_service_get_sync(SECRET_SERVICE_NONE, cancellable, &error);
        clearError(error);
        if (!service) {
            return;
        }
        collection = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE,
                                                      cancellable, &error);
        clearError(error);
        if (collection && secret_collection_get_locked(collection)) {
            g_object_unref(collection);
            collection = nullptr;
        }
    }

    const std::chrono::steady_clock::time_point deadline;
    GCancellable* const cancellable;
    std::optional<Watchdog> watchdog;
    SecretService* service = nullptr;
    SecretCollection* collection = nullptr;
};

SecretServiceSession::SecretServiceSession(std::chrono::milliseconds budget)
    : m_state(std::make_unique<State>(budget))
{
    m_state->open();
}

SecretServiceSession::~SecretServiceSession() = default;

bool SecretServiceSession::isOpen() const
{
    return m_state->collection != nullptr;
}

std::optional<QByteArray> SecretServiceSession::read(const QString& identifier)
{
    if (!isOpen()) {
        return std::nullopt;
    }
    const Attributes attributes = attributesFor(identifier);
    GError* error = nullptr;
    // No SECRET_SEARCH_UNLOCK: a locked item stays locked and yields no data.
    GList* items = secret_collection_search_sync(m_state->collection, itemSchema(), attributes.get(),
                                                 SECRET_SEARCH_LOAD_SECRETS, m_state->cancellable, &error);
    clearError(error);
    std::optional<QByteArray> data;
    if (items) {
        if (SecretValue* value = secret_item_get_secret(SECRET_ITEM(items->data))) {
            gsize length = 0;
            const gchar* bytes = secret_value_get(value, &length);
            data = QByteArray(bytes, static_cast<qsizetype>(length));
            secret_value_unref(value);
        }
    }
    g_list_free_full(items, g_object_unref);
    return data;
}

bool SecretServiceSession::write(const QString& identifier, const QByteArray& data)
{
    if (!isOpen()) {
        return false;
    }
    const Attributes attributes = attributesFor(identifier);
    SecretValue* value = secret_value_new(data.constData(), data.size(), "application/octet-stream");
    GError* error = nullptr;
    // REPLACE: an item with the same attributes (the same identifier, any case) is overwritten.
    SecretItem* item = secret_item_create_sync(m_state->collection, itemSchema(), attributes.get(),
                                               identifier.toUtf8().constData(), value, SECRET_ITEM_CREATE_REPLACE,
                                               m_state->cancellable, &error);
    secret_value_unref(value);
    clearError(error);
    if (!item) {
        return false;
    }
    g_object_unref(item);
    return true;
}
