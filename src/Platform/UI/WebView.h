#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QUrl;

// The web view of the page screens. The browser engine lives in a module of its own
// (WebEngineLoader), loaded when the first page is requested; the view holds the engine's page
// view, or, when the module cannot be loaded, a message saying that the page cannot be shown.
class WebView : public QWidget
{
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);

    void loadRequest(const QUrl& url);

    // The engine's view of the page (a QWebEngineView), once a page was requested; null before
    // and when the engine could not be loaded.
    QWidget* pageView() const { return m_pageView; }
    // The message shown in place of the page when the engine could not be loaded; null else.
    QLabel* unavailableLabel() const { return m_unavailable; }

private:
    void setContent(QWidget* content);

    QPointer<QWidget> m_pageView;
    QPointer<QLabel> m_unavailable;
};
