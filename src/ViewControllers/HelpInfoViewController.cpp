#include "ViewControllers/HelpInfoViewController.h"

#include "Platform/System/FormBody.h"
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

void HelpInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_helpWebView = ui->helpWebView;
    navigationItem()->setTitle(m_strTitle);
    m_helpWebView->loadRequest(QUrl::fromEncoded(escapeAddressForUrl(m_strUrl)));
}

#include "moc_HelpInfoViewController.cpp"
