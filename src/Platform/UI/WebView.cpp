/*
 * Holds one page view for the widget's whole life. The first loadRequest() gets the module from
 * WebEngineLoader and builds the engine's view through it. Later requests only change that view's
 * url property. When the module is missing, a centred plain-text message takes the page's place.
 */
#include "Platform/UI/WebView.h"

#include "Platform/UI/WebEngineLoader.h"
#include "Platform/UI/WebEngineModule.h"

#include <QCoreApplication>
#include <QUrl>
#include <QVBoxLayout>

WebView::WebView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // No margins or spacing, so the single content widget fills the whole view.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void WebView::loadRequest(const QUrl& url)
{
    if (m_pageView) {
        m_pageView->setProperty("url", url);
        return;
    }
    if (WebEngineModule* engine = WebEngineLoader::module()) {
        m_pageView = engine->createPageView(url, this);
        m_pageView->setObjectName(QStringLiteral("webPageView"));
        setContent(m_pageView);
        return;
    }
    // After a failure, each later request asks the loader again, but the message is added only
    // once.
    if (!m_unavailable) {
        m_unavailable = new QLabel(QCoreApplication::translate("WebView", "浏览器组件未能加载，无法显示网页。"), this);
        m_unavailable->setObjectName(QStringLiteral("webViewUnavailableLabel"));
        m_unavailable->setTextFormat(Qt::PlainText);
        m_unavailable->setAlignment(Qt::AlignCenter);
        m_unavailable->setWordWrap(true);
        setContent(m_unavailable);
    }
}

void WebView::setContent(QWidget* content)
{
    layout()->addWidget(content);
    content->show();
}

#include "moc_WebView.cpp"
