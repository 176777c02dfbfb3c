#include "Platform/UI/Image.h"

#include <QImageReader>
#include <QPixmapCache>

QPixmap imageNamed(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QString path = QStringLiteral(":/images/") + name;
    if (!name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return QPixmap(path);

    // The images are PNG files compiled into the program, read here by Qt's own PNG reader and
    // kept in the pixmap cache as QPixmap(path) would keep them. Left to find the format itself,
    // the reader first loads every image-format plugin installed (GIF, ICO, JPEG, ...) to ask
    // each whether it reads PNG: at every launch, before the window shows.
    const QString cacheKey = QStringLiteral("taskwall-image:") + name;
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap))
        return pixmap;
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    pixmap = QPixmap::fromImage(reader.read());
    if (!pixmap.isNull())
        QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}
