/*
 * Declares the task-record screen, which adds only its layout and three methods that start the
 * task request and forward its two outcomes to the shared list code.
 */
#pragma once

#include "ViewControllers/RecordListViewController.h"

#include <memory>

namespace Ui {
class TaskListViewController;
}

// The "任务记录" screen: the tasks the user was credited for, newest first.
class TaskListViewController : public RecordListViewController
{
    Q_OBJECT
public:
    explicit TaskListViewController(QObject* parent = nullptr);
    ~TaskListViewController() override;

protected:
    void loadView() override;
    void infoFromServer() override;

private:
    void startRequestTaskList();
    void requestTaskListFinish(HttpRequest* request);
    void requestTaskListFaiure(HttpRequest* request);

    std::unique_ptr<Ui::TaskListViewController> ui;
};
