#pragma once

#include <QPixmap>
#include <QString>

// An image of the application's resources by file name ("tab1.png" is ":/images/tab1.png").
// A name without an image gives a null pixmap.
QPixmap imageNamed(const QString& name);
