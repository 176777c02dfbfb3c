#pragma once

class QWidget;

// The reachability gate of the screens that send a request on a tap: it tells the user on the
// screen's view why nothing was sent.
namespace ReachabilityGate {

// True when NetWork::isReachable(); otherwise shows "亲，网络不给力哦！" on the view for
// 1 second and returns false.
bool isReachableWithShowView(QWidget* view);

} // namespace ReachabilityGate
