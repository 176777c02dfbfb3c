#pragma once

#include <QtPlugin>

class QUrl;
class QWidget;

// What the web engine module (src/Platform/WebEngine) offers the program. The module links the
// browser engine and the program does not: WebEngineLoader loads the module the first time a
// page opens. Only Qt's own types cross between the two, so that the module needs nothing of
// the program.
class WebEngineModule
{
public:
    virtual ~WebEngineModule() = default;

    // A browser view (a QWebEngineView, reachable through its meta-object: the loadFinished(bool)
    // signal, the url and title properties) that loads `url`. The page gets no bridge to the
    // program's objects.
    virtual QWidget* createPageView(const QUrl& url, QWidget* parent) = 0;
};

#define WebEngineModule_iid "org.taskwall.WebEngineModule/1.0"
Q_DECLARE_INTERFACE(WebEngineModule, WebEngineModule_iid)
