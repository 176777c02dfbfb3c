#include "ViewControllers/ExchangeViewController.h"

#include "General/Localized.h"

#include "ui_ExchangeViewController.h"

ExchangeViewController::ExchangeViewController(QObject* parent)
    : ViewController(parent)
{
    setTitle(localized("兑换"));
    tabBarItem().imageName = QStringLiteral("tab2.png");
}

ExchangeViewController::~ExchangeViewController() = default;

void ExchangeViewController::loadView()
{
    ui = std::make_unique<Ui::ExchangeViewController>();
    auto* view = new QWidget();
    ui->setupUi(view);
    setView(view);
}
