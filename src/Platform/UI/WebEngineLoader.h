#pragma once

#include <QString>

class WebEngineModule;

// Loads the web engine module the first time a page needs it, so that a program that opens no
// page never carries the browser engine, its libraries or the OpenGL context it needs.
//
// The module is looked for at a fixed place relative to the program's own folder: where an
// install puts it, a place the build tree keeps too.
namespace WebEngineLoader {

// The module, loaded on the first call; null when it cannot be loaded (errorString() says why).
// Main thread only.
WebEngineModule* module();
QString errorString();

// Tests load the module from another file (a missing or broken one); nothing else can.
void setModulePathForTesting(const QString& path);

} // namespace WebEngineLoader
