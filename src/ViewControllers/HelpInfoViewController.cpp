#include "ViewControllers/HelpInfoViewController.h"

#include "Platform/System/FormBody.h"

#include "ui_HelpInfoViewController.h"

#include <QUrl>
#include <QWebEngineView>

HelpInfoViewController::HelpInfoViewController(QObject* parent)
    : BaseViewController(parent)
{
}

HelpInfoViewController::~HelpInfoViewController() = default;

void HelpInfoViewController::loadView()
{
    loadViewFromUi(ui);
}

QWebEngineView* HelpInfoViewController::helpWebView() const
{
    return m_helpWebView;
}

void HelpInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_helpWebView = ui->helpWebView;
    navigationItem()->setTitle(m_strTitle);
    m_helpWebView->load(QUrl::fromEncoded(escapeAddressForUrl(m_strUrl)));
}

#include "moc_HelpInfoViewController.cpp"
