// The web engine module: the only part of the program that links the browser engine. Built as
// a Qt plugin of its own and loaded by WebEngineLoader when the first page opens.

#include "Platform/UI/WebEngineModule.h"

#include <QObject>
#include <QUrl>
#include <QWebEngineView>

class WebEnginePlugin : public QObject, public WebEngineModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebEngineModule_iid)
    Q_INTERFACES(WebEngineModule)

public:
    QWidget* createPageView(const QUrl& url, QWidget* parent) override
    {
        auto* view = new QWebEngineView(parent);
        view->load(url);
        return view;
    }
};

#include "WebEnginePlugin.moc"
