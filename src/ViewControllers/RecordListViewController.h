#pragma once

#include "General/NetWork.h"
#include "General/ResultInfoClass.h"
#include "ViewControllers/BaseListViewController.h"

#include <QJsonObject>

class CustomTableCell;

// What tells the two record lists apart.
struct RecordListKind
{
    const char* title;
    // The request factory of the list's action.
    HttpRequestPtr (*requestFactory)(const PostData&, HttpCallback, HttpCallback, QObject*);
    ResultInfoClass (*recordFromItem)(const QJsonObject&);
    // The time text the list is sorted on, greatest first.
    QString (ResultInfoClass::*sortKey)() const;
    // Cell layout, which is also the cell's reuse identifier, and how a cell shows a record.
    const char* cellNibName;
    void (CustomTableCell::*fillCell)(const ResultInfoClass*);
    qreal rowHeight;
};

// A list of the current user's records from the app server, newest first: the exchange
// history and the task records. It loads the whole list when it opens (through the pull-to-
// refresh header, as if pulled) and at every pull; every answer replaces the list, a failed
// request keeps it. Its request runs in the screen's own queue, which goes with the screen.
class RecordListViewController : public BaseListViewController
{
    Q_OBJECT
public:
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    RecordListViewController(const RecordListKind& kind, QObject* parent);

    void viewDidLoad() override;

    // Sends the list's request through the screen's queue, with these handlers.
    void startRequest(HttpCallback finishMethod, HttpCallback failureMethod);
    void requestFinish(HttpRequest* request);
    void requestFailure(HttpRequest* request);

private:
    QVariantList recordsOfAnswer(const QByteArray& data);

    const RecordListKind& m_kind;
};
