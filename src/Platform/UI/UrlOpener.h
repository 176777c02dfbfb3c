#pragma once

#include <QList>
#include <QUrl>

// Hands web links to the desktop's URL handler (the default browser). Only http and https
// URLs with a host are accepted: other schemes (app-install manifests, files, scripts) are
// refused, and nothing is ever passed to a shell. Main thread.
class UrlOpener
{
public:
    static bool canOpenURL(const QUrl& url);
    // True when the URL was handed over.
    static bool openURL(const QUrl& url);

    // Test seam: while a recorder is installed, no URL reaches the desktop. An accepted URL is
    // appended to `opened`, and `canOpen` decides for http and https URLs (others stay refused).
    struct Recorder {
        bool canOpen = true;
        QList<QUrl> opened;
    };
    static void setRecorderForTesting(Recorder* recorder);
};
