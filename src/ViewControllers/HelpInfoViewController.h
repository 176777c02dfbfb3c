#pragma once

#include "ViewControllers/BaseViewController.h"

#include <QPointer>
#include <QString>

#include <memory>

class NavigationController;
class WebView;

namespace Ui {
class HelpInfoViewController;
}

// The web-page screen: one page of the app server under a navigation title. The title and the
// address are read once, when the view loads; the web view is made only then, and the browser
// engine is loaded with the first page. The page gets no bridge to the program and no handler:
// a page that fails to load shows no message.
class HelpInfoViewController : public BaseViewController
{
    Q_OBJECT
public:
    explicit HelpInfoViewController(QObject* parent = nullptr);
    ~HelpInfoViewController() override;

    QString strTitle() const { return m_strTitle; }
    void setStrTitle(const QString& title) { m_strTitle = title; }
    // Not yet escaped: the address is percent-escaped as UTF-8 when the page loads.
    QString strUrl() const { return m_strUrl; }
    void setStrUrl(const QString& url) { m_strUrl = url; }

    WebView* helpWebView() const;

    // Pushes a new web-page screen, tab bar hidden, for the page at `path` ("/about.php") on the
    // base URL in force now; nothing without a navigation controller.
    static void pushServerPage(NavigationController* navigation, const QString& title, const QString& path);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::unique_ptr<Ui::HelpInfoViewController> ui;
    QPointer<WebView> m_helpWebView;
    QString m_strTitle;
    QString m_strUrl;
};
