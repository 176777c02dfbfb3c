#pragma once

#include <QFont>

// The system font at a size in points of the phone screen. Those points are the window's logical
// pixels, so the size is a pixel size, independent of the desktop's DPI setting.
namespace SystemFont {

QFont ofSize(qreal points);
QFont boldOfSize(qreal points);
QFont italicOfSize(qreal points);

} // namespace SystemFont
