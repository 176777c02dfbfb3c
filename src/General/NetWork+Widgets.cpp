// The reachability gate, which tells the user on the given view why nothing was sent.
#include "General/NetWork.h"

#include "General/Localized.h"
#include "Platform/System/Reachability.h"
#include "View/LoadingView.h"

bool NetWork::isReachableWithShowView(QWidget* view)
{
    const bool localReachable = Reachability::currentStatus(Reachability::Target::LocalWiFi)
                                != Reachability::Status::NotReachable;
    const bool internetReachable = Reachability::currentStatus(Reachability::Target::Internet)
                                   != Reachability::Status::NotReachable;
    if (localReachable && internetReachable) {
        return true;
    }
    LoadingView::showTipMsgOnView(view, localized("亲，网络不给力哦！"), 1.0);
    return false;
}
