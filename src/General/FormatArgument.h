#pragma once

#include <QString>

// How a text fills a placeholder of a display format: an absent (null) text is written
// "(null)", an empty text stays empty.
inline QString formatArgument(const QString& text)
{
    return text.isNull() ? QStringLiteral("(null)") : text;
}
