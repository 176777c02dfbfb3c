/*
 * Shared machinery for the record lists: the kind a subclass passes in supplies the title,
 * request, record parser, sort key, cell layout and row height. Opening the view starts a
 * pull-to-refresh reload; the subclass's infoFromServer calls startRequest with its own handlers,
 * which forward to requestFinish or requestFailure here. An answer is parsed, newest first, into
 * contentArray; a failed request only shows a tip and leaves the list as it was.
 */
#include "ViewControllers/RecordListViewController.h"

#include "General/AppCore.h"
#include "General/JSONParse.h"
#include "General/JsonValues.h"
#include "General/Localized.h"
#include "View/CustomTableCell.h"
#include "View/LoadingView.h"

#include <algorithm>

namespace {

constexpr double kTipSeconds = 1.0;

} // namespace

RecordListViewController::RecordListViewController(const RecordListKind& kind, QObject* parent)
    : BaseListViewController(parent)
    , m_kind(kind)
{
    // Only a reference to the kind is kept, so the kind must outlive the screen; its title is a
    // source text localized here.
    setTitle(localized(kind.title));
    setIsShowPull(true);
    // The screen owns its queue, and startRequest relies on it being set.
    setNetWorkQueue(std::make_unique<RequestQueue>());
}

void RecordListViewController::viewDidLoad()
{
    BaseListViewController::viewDidLoad();
    startEGOReloading();
}

void RecordListViewController::startRequest(HttpCallback finishMethod, HttpCallback failureMethod)
{
    const AppCore* app = AppCore::shared();
    // Without the app core an empty post body is sent.
    const HttpRequestPtr request = m_kind.requestFactory(app ? app->userQueryPostData() : PostData(),
                                                         std::move(finishMethod), std::move(failureMethod), this);
    netWorkQueue()->addOperation(request);
    netWorkQueue()->go();
}

// Every answer replaces the list: with its records on success, with nothing otherwise.
void RecordListViewController::requestFinish(HttpRequest* request)
{
    // Both indicators stop before the rows change, on a success and on a failed status alike.
    stopEGOReloading();
    stopLoadMore();
    updateWithContentArray(recordsOfAnswer(request->responseData()));
}

QVariantList RecordListViewController::recordsOfAnswer(const QByteArray& data)
{
    QVariantList rows;
    // An empty body or a non-success status empties the list and shows the no-data tip.
    if (data.isEmpty() || !ServerAnswer::isSuccess(data)) {
        LoadingView::showTipMsgOnView(view(), QStringLiteral("暂时没有数据"), kTipSeconds);
        return rows;
    }
    QList<ResultInfoClass> records;
    const QList<QJsonObject> items = JsonValues::records(JSONParse::jsonParseWithData(data, QStringLiteral("item")));
    for (const QJsonObject& item : items)
        records.append(m_kind.recordFromItem(item));
    // Compared as texts, not as dates. An absent time counts as empty text, so records without
    // a time come after all records with one. Servers list records oldest first, so of records
    // with the same time text the one listed later is shown first.
    std::reverse(records.begin(), records.end());
    // Records A(time "1"), B("2"), C("1") reverse to C, B, A, and the stable descending sort gives
    // B, C, A.
    const auto key = m_kind.sortKey;
    std::stable_sort(records.begin(), records.end(), [key](const ResultInfoClass& a, const ResultInfoClass& b) {
        // compare > 0 puts the greater text first; texts compare by character, so "9" sorts above
        // "10".
        return QString::compare((a.*key)(), (b.*key)()) > 0;
    });
    for (const ResultInfoClass& record : records)
        rows.append(QVariant::fromValue(record));
    return rows;
}

void RecordListViewController::requestFailure(HttpRequest* /*request*/)
{
    stopEGOReloading();
    stopLoadMore();
    // The list keeps its rows; only the indicators stop and the server or network tip shows.
    LoadingView::showTipMsgOnView(view(), QStringLiteral("服务器未开启或网络有问题"), kTipSeconds);
}

qreal RecordListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&)
{
    // Every row of a kind has the same height.
    return m_kind.rowHeight;
}

TableViewCell* RecordListViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(m_kind.cellNibName);
    // The layout name is the reuse identifier, so cells of one kind are recycled; a new cell is
    // built from that layout when none is free.
    auto* cell = qobject_cast<CustomTableCell*>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = CustomTableCell::customTableViewCellWithNibName(identifier);
    // Labels are reset on every use, so a recycled cell shows nothing of its last record, even
    // when the row is out of range.
    cell->initLabels();
    if (indexPath.row >= 0 && indexPath.row < contentArray().size()) {
        // The kind's member-function pointer fills the cell from a copy of the record.
        const ResultInfoClass record = contentArray().at(indexPath.row).value<ResultInfoClass>();
        (cell->*m_kind.fillCell)(&record);
    }
    return cell;
}

void RecordListViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
}

#include "moc_RecordListViewController.cpp"
