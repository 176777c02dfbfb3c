/*
 * Builds the web-page screen from its layout and opens its stored address once the view loads.
 * pushServerPage is the usual way in: it creates the screen, sets the title and the full address,
 * then pushes it. viewDidLoad reads both values only once, so they must be set before the view
 * loads; later changes have no effect on the page shown.
 */
#include "ViewControllers/HelpInfoViewController.h"

#include "General/AppCore.h"
#include "General/FormatArgument.h"
#include "Platform/System/FormBody.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/WebView.h"

#include "ui_HelpInfoViewController.h"

#include <QUrl>

HelpInfoViewController::HelpInfoViewController(QObject* parent)
    : BaseViewController(parent)
{
}

HelpInfoViewController::~HelpInfoViewController() = default;

void HelpInfoViewController::loadView()
{
    loadViewFromUi(ui);
}

WebView* HelpInfoViewController::helpWebView() const
{
    return m_helpWebView;
}

void HelpInfoViewController::pushServerPage(NavigationController* navigation, const QString& title, const QString& path)
{
    if (!navigation)
        return;
    const AppCore* app = AppCore::shared();
    auto* page = new HelpInfoViewController;
    page->setHidesBottomBarWhenPushed(true);
    page->setStrTitle(title);
    page->setStrUrl(formatArgument(app ? app->currentSeverUrl() : QString()) + path);
    navigation->pushViewController(page, true);
}

void HelpInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Kept in a QPointer, so helpWebView() returns null both before the view has loaded and after
    // the web view is destroyed.
    m_helpWebView = ui->helpWebView;
    navigationItem()->setTitle(m_strTitle);
    m_helpWebView->loadRequest(QUrl::fromEncoded(escapeAddressForUrl(m_strUrl)));
}

#include "moc_HelpInfoViewController.cpp"
