/*
 * Specializes the record list for task records: kTaskList supplies the task request, parser, time
 * key, cell layout and a row height of 65. The screen's own methods only route the request through
 * the shared code.
 */
#include "ViewControllers/TaskListViewController.h"

#include "View/CustomTableCell.h"

#include "ui_TaskListViewController.h"

namespace {

const RecordListKind kTaskList{
    "任务记录",
    &NetWork::queryTaskListWithPostData,
    &ResultInfoClass::initWithTaskInfoWithDic,
    &ResultInfoClass::taskInfo_time,
    "TaskListCell",
    &CustomTableCell::updateTaskListWithData,
    65,
};

} // namespace

TaskListViewController::TaskListViewController(QObject* parent)
    : RecordListViewController(kTaskList, parent)
{
}

TaskListViewController::~TaskListViewController() = default;

void TaskListViewController::loadView()
{
    loadViewFromUi(ui);
}

void TaskListViewController::infoFromServer()
{
    startRequestTaskList();
}

void TaskListViewController::startRequestTaskList()
{
    // Both handlers are members of this screen, bound through selector, and pass straight to the
    // shared requestFinish and requestFailure.
    startRequest(selector(this, &TaskListViewController::requestTaskListFinish),
                 selector(this, &TaskListViewController::requestTaskListFaiure));
}

void TaskListViewController::requestTaskListFinish(HttpRequest* request)
{
    requestFinish(request);
}

void TaskListViewController::requestTaskListFaiure(HttpRequest* request)
{
    requestFailure(request);
}

#include "moc_TaskListViewController.cpp"
