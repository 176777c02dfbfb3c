#pragma once

#include <QString>

// The process-level environment of a test executable.
namespace TestEnvironment {

// Before QApplication: offscreen platform, fresh XDG_CONFIG_HOME / XDG_DATA_HOME /
// XDG_CACHE_HOME in a temporary folder removed at exit.
void prepareProcess();
void finishProcess();

// Gives the running process new, empty XDG folders (and forgets the cached user defaults),
// for a test case that must start like a fresh installation.
void freshXdgFolders();

QString configHome();
QString dataHome();

} // namespace TestEnvironment
