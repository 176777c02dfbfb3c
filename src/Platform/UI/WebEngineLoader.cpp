#include "Platform/UI/WebEngineLoader.h"

#include "Platform/UI/WebEngineModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QSurfaceFormat>

#include <QtGui/private/qopenglcontext_p.h>

namespace {

struct LoaderState
{
    QString pathForTesting;
    WebEngineModule* module = nullptr;
    QString error;
};

LoaderState& loaderState()
{
    static LoaderState state;
    return state;
}

// TASKWALL_WEBENGINE_MODULE: the module's path relative to the program's folder (CMake).
QString installedModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TASKWALL_WEBENGINE_MODULE));
}

// The engine draws through OpenGL contexts shared with one process-wide context, which Qt makes
// at start only when asked to (Qt::AA_ShareOpenGLContexts), loading the GL driver: tens of
// megabytes that a session without a page never needs. Made here, before the engine's libraries
// are loaded, the context is there as if Qt had made it at start. Without one the engine warns
// that it was started from a plugin and draws without OpenGL, even on a GPU.
void makeGlobalShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    // Without OpenGL (the offscreen platform) creating it fails and the engine draws in software.
    context->create();
    qt_gl_set_global_share_context(context);
    // With the application object, after the engine's own clean-up (routines added later run
    // first).
    qAddPostRoutine([] {
        QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete shared;
    });
}

// The engine reports its start on standard error (how it set up GL, that the sandbox is off as
// root): nothing for a user who started the program from a terminal. Its warnings and errors
// still show, as does everything else; QT_LOGGING_RULES overrides these rules.
void quietEngineStartReport()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

} // namespace

namespace WebEngineLoader {

WebEngineModule* module()
{
    LoaderState& state = loaderState();
    if (state.module)
        return state.module;
    const QString path = state.pathForTesting.isEmpty() ? installedModulePath() : state.pathForTesting;
    makeGlobalShareContext();
    quietEngineStartReport();
    QPluginLoader loader(path);
    QObject* instance = loader.instance();
    state.module = qobject_cast<WebEngineModule*>(instance);
    if (!state.module) {
        state.error = instance ? QStringLiteral("%1 is not the web engine module of this program").arg(path)
                               : QStringLiteral("%1: %2").arg(path, loader.errorString());
        qWarning("The web engine module could not be loaded, so web pages cannot be shown: %s", qPrintable(state.error));
    }
    return state.module;
}

QString errorString()
{
    return loaderState().error;
}

void setModulePathForTesting(const QString& path)
{
    LoaderState& state = loaderState();
    state.pathForTesting = path;
    state.module = nullptr;
    state.error.clear();
}

} // namespace WebEngineLoader
