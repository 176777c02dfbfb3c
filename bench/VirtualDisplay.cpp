/*
 * Starts a private Xvfb server and connects to it as an ordinary Xlib client. Through that
 * connection it watches for top-level windows, copies screen pixels and injects clicks with XTEST.
 * On any failure the constructor sets m_error and leaves m_display null. Every other method checks
 * m_display first and returns an empty result, so a failed start is reported instead of calling
 * Xlib on a null connection. The constructor selects SubstructureNotify on the root window, and
 * that is what delivers the MapNotify events waitForWindowMapped reads.
 */
#include "VirtualDisplay.h"

#include "ProcessFootprint.h"

#include <QElapsedTimer>

#include <poll.h>

// Xlib's macros (None, Bool, Status, ...) must not reach the Qt headers above.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr int kStartTimeoutMs = 10000;
// Mapped windows narrower or shorter than this many pixels are passed over while waiting.
constexpr int kMinimumWindowSide = 100;

// Xlib's default handler ends the process on any error; a window that went between its
// mapping and the question about it is no reason to.
int ignoreError(Display*, XErrorEvent*)
{
    // Returning 0 lets the failing call return an error status, so XGetWindowAttributes below
    // gives 0 and that event is skipped.
    return 0;
}

} // namespace

VirtualDisplay::VirtualDisplay()
{
    ProcessFootprint::endWithThisProcess(m_server);
    // -displayfd: Xvfb picks a free display number itself and writes it to its standard output.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("480x800x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
    if (!m_server.waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("cannot start Xvfb (package xvfb): %1").arg(m_server.errorString());
        return;
    }
    QByteArray announced;
    // The number may arrive in several pieces, so reading goes on until a newline is seen or a
    // wait runs out.
    while (!announced.contains('\n') && m_server.waitForReadyRead(kStartTimeoutMs))
        announced += m_server.readAllStandardOutput();
    bool isNumber = false;
    // trimmed() drops the newline, so "1\n" becomes 1 and the name becomes ":1".
    const int number = announced.trimmed().toInt(&isNumber);
    if (!isNumber) {
        m_error = QStringLiteral("Xvfb announced no display number: %1").arg(QString::fromLocal8Bit(m_server.readAllStandardError()));
        return;
    }
    m_name = QStringLiteral(":%1").arg(number);
    // The handler is process-wide and is installed before the first request can fail.
    XSetErrorHandler(ignoreError);
    m_display = XOpenDisplay(m_name.toLatin1().constData());
    if (!m_display) {
        m_error = QStringLiteral("cannot connect to Xvfb on %1").arg(m_name);
        return;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor)) {
        m_error = QStringLiteral("Xvfb on %1 lacks the XTEST extension").arg(m_name);
        XCloseDisplay(m_display);
        m_display = nullptr;
        return;
    }
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    // XSync makes the root-window selection reach the server before the constructor returns, so
    // later mappings produce events.
    XSync(m_display, False);
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_display)
        XCloseDisplay(m_display);
    // The server gets SIGTERM first and is killed only if it has not exited within 5 s.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }
}

std::optional<QRect> VirtualDisplay::waitForWindowMapped(qint64 pid, int timeoutMs)
{
    if (!m_display)
        return std::nullopt;
    const Atom pidProperty = XInternAtom(m_display, "_NET_WM_PID", False);
    const auto ownerOf = [&](Window window) -> qint64 {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        qint64 owner = -1;
        // One 32-bit item is requested; Xlib hands format-32 data to clients as longs, which is
        // why the value is read as unsigned long.
        if (XGetWindowProperty(m_display, window, pidProperty, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success
            && data && format == 32 && count == 1)
            owner = qint64(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return owner;
    };
    QElapsedTimer clock;
    clock.start();
    while (true) {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            // Override-redirect windows such as menus and tooltips are skipped, as are events
            // other than MapNotify.
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, event.xmap.window, &attributes))
                continue;
            if (attributes.width >= kMinimumWindowSide && attributes.height >= kMinimumWindowSide
                && ownerOf(event.xmap.window) == pid)
                return QRect(attributes.x, attributes.y, attributes.width, attributes.height);
        }
        // The remaining time shrinks with each pass, so a stream of unrelated events cannot
        // stretch the wait past timeoutMs.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return std::nullopt;
        // Sleep until the X server says something: the mapping is seen the moment it happens.
        pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
        poll(&connection, 1, int(left));
    }
}

QImage VirtualDisplay::grab(const QRect& area)
{
    if (!m_display)
        return {};
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), area.x(), area.y(), unsigned(area.width()),
                              unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage copy;
    // The fast path copies whole rows; copy() detaches the QImage from image->data before
    // XDestroyImage frees that data.
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst) {
        // The depth-24 screen of our own Xvfb: the rows are already in QImage's RGB32 layout.
        // Grabs run in the loop that times the first page, so no per-pixel calls there.
        copy = QImage(reinterpret_cast<const uchar*>(image->data), area.width(), area.height(),
                      image->bytes_per_line, QImage::Format_RGB32)
                   .copy();
    } else {
        // Any other pixel layout goes through XGetPixel one pixel at a time.
        copy = QImage(area.size(), QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                copy.setPixel(x, y, QRgb(XGetPixel(image, x, y)));
    }
    XDestroyImage(image);
    return copy;
}

void VirtualDisplay::click(const QPoint& screenPoint)
{
    if (!m_display)
        return;
    // Screen -1 means the current screen; the pointer moves first so that the press and release of
    // button 1 land on screenPoint.
    XTestFakeMotionEvent(m_display, -1, screenPoint.x(), screenPoint.y(), CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    // XSync makes sure the server has processed the fake events before the caller starts watching
    // the screen.
    XSync(m_display, False);
}
