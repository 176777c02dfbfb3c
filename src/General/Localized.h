#pragma once

#include <QCoreApplication>
#include <QString>

// The program's texts pass through localization with the Chinese text itself as the key; no
// translation is loaded, so they show as written.
inline QString localized(const char* text)
{
    return QCoreApplication::translate("Localizable", text);
}
