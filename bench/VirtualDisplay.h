#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>

#include <optional>

struct _XDisplay;

// A virtual X display of the benchmark's own (Xvfb, on the first free display number) that the
// benchmark also watches as a client: it sees top-level windows being mapped the moment they
// are, reads what the screen shows, and clicks as a user's mouse would (XTest).
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool isRunning() const { return m_display != nullptr; }
    QString errorString() const { return m_error; }
    // For the DISPLAY of the programs shown on it (":N").
    QString name() const { return m_name; }

    // Waits for a top-level window (not a menu or tooltip) of the process to be mapped; its
    // geometry on the screen, or none when none was mapped within the time.
    std::optional<QRect> waitForWindowMapped(qint64 pid, int timeoutMs);
    // What the screen shows in `area`.
    QImage grab(const QRect& area);
    void click(const QPoint& screenPoint);

private:
    QProcess m_server;
    _XDisplay* m_display = nullptr;
    QString m_name;
    QString m_error;
};
