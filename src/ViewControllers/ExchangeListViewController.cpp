/*
 * Shows the cash-out history as a RecordListViewController set up by one static kind record: the
 * title, the query, the record parser, the time field, the cell identifier and the cell updater.
 * infoFromServer() starts the base's request with two member callbacks, and both hand the result
 * straight back to the base's requestFinish() or requestFailure().
 */
#include "ViewControllers/ExchangeListViewController.h"

#include "View/CustomTableCell.h"

#include "ui_ExchangeListViewController.h"

namespace {

// Aggregate initialisation in RecordListKind's field order, built once and passed to the base
// constructor.
const RecordListKind kExchangeList{
    "兑换历史",
    &NetWork::queryExchangeListWithPostData,
    &ResultInfoClass::initWithExchangeInfoWithDic,
    &ResultInfoClass::exchangeInfo_time,
    "ExchangeListCell",
    &CustomTableCell::updateExchangeListWithData,
    85,
};

} // namespace

ExchangeListViewController::ExchangeListViewController(QObject* parent)
    : RecordListViewController(kExchangeList, parent)
{
}

ExchangeListViewController::~ExchangeListViewController() = default;

void ExchangeListViewController::loadView()
{
    loadViewFromUi(ui);
}

void ExchangeListViewController::infoFromServer()
{
    startRequestExchangeList();
}

void ExchangeListViewController::startRequestExchangeList()
{
    // selector() binds the two member functions to this object as the success and failure
    // callbacks; the base sends the request.
    startRequest(selector(this, &ExchangeListViewController::requestExchangeListFinish),
                 selector(this, &ExchangeListViewController::requestExchangeListFaiure));
}

// The base does the whole handling of the answer.
void ExchangeListViewController::requestExchangeListFinish(HttpRequest* request)
{
    requestFinish(request);
}

void ExchangeListViewController::requestExchangeListFaiure(HttpRequest* request)
{
    requestFailure(request);
}

#include "moc_ExchangeListViewController.cpp"
