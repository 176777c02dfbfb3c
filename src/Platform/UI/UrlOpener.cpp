/*
 * Checks whether a link may go to the desktop's URL handler and forwards it; an installed recorder
 * takes the desktop's place process-wide. openURL() checks again through canOpenURL(), so the
 * recorder's canOpen gates opening too.
 */
#include "Platform/UI/UrlOpener.h"

#include <QDesktopServices>

namespace {

UrlOpener::Recorder* recorder = nullptr;

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme();
    const bool web = scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // A URL that fails to parse or has no host is refused even with a web scheme.
    return url.isValid() && web && !url.host().isEmpty();
}

} // namespace

bool UrlOpener::canOpenURL(const QUrl& url)
{
    if (!isWebUrl(url)) {
        return false;
    }
    return recorder ? recorder->canOpen : true;
}

bool UrlOpener::openURL(const QUrl& url)
{
    if (!canOpenURL(url)) {
        return false;
    }
    if (recorder) {
        recorder->opened.append(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setRecorderForTesting(Recorder* newRecorder)
{
    recorder = newRecorder;
}
