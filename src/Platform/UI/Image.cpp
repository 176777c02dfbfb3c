#include "Platform/UI/Image.h"

QPixmap imageNamed(const QString& name)
{
    if (name.isEmpty())
        return {};
    return QPixmap(QStringLiteral(":/images/") + name);
}
