// The modal presentation helpers of GlobalClass, which need screens.
#include "General/GlobalClass.h"

#include "Platform/UI/ViewController.h"

void GlobalClass::doModalSuperVC(ViewController* superVC, ViewController* subVC, bool animated)
{
    // Nothing is presented when either controller is missing.
    if (superVC == nullptr || subVC == nullptr) {
        return;
    }
    superVC->presentViewController(subVC, animated);
}

void GlobalClass::dissModalSuperVC(ViewController* superVC, ViewController* subVC, bool animated)
{
    // With a presenting controller, the controller it presents is closed; without one, subVC
    // itself is closed; nothing happens when the chosen one is null.
    ViewController* toClose = superVC != nullptr ? superVC->presentedViewController() : subVC;
    if (toClose == nullptr) {
        return;
    }
    toClose->dismissViewControllerAnimated(animated);
}
