/*
 * Lets a tap send its request only while the network is reachable; otherwise a tip tells the user
 * why.
 */
#include "View/ReachabilityGate.h"

#include "General/Localized.h"
#include "General/NetWork.h"
#include "View/LoadingView.h"

namespace ReachabilityGate {

bool isReachableWithShowView(QWidget* view)
{
    if (NetWork::isReachable()) {
        return true;
    }
    LoadingView::showTipMsgOnView(view, localized("亲，网络不给力哦！"), 1.0);
    return false;
}

} // namespace ReachabilityGate
