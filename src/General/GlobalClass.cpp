#include "General/GlobalClass.h"

#include <QCryptographicHash>

QString GlobalClass::stringFromMD5(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    QByteArray utf8 = text.toUtf8();
    const qsizetype nul = utf8.indexOf('\0');
    if (nul >= 0) {
        utf8.truncate(nul);
    }
    return QString::fromLatin1(QCryptographicHash::hash(utf8, QCryptographicHash::Md5).toHex());
}
