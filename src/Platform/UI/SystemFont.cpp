/*
 * Builds fonts from the application's default font, with the given size applied as a pixel size;
 * the bold and italic variants start from ofSize.
 */
#include "Platform/UI/SystemFont.h"

#include <QGuiApplication>

#include <cmath>

namespace SystemFont {

QFont ofSize(qreal points)
{
    QFont font = QGuiApplication::font();
    // Rounded to whole pixels and kept at least 1, so 0.3 becomes 1 rather than 0.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points))));
    return font;
}

QFont boldOfSize(qreal points)
{
    QFont font = ofSize(points);
    font.setBold(true);
    return font;
}

QFont italicOfSize(qreal points)
{
    QFont font = ofSize(points);
    font.setItalic(true);
    return font;
}

} // namespace SystemFont
