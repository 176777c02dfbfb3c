/*
 * Thin wrappers over present and dismiss that do nothing when the screen they need is null.
 */
#include "ViewControllers/ModalPresentation.h"

#include "Platform/UI/ViewController.h"

namespace ModalPresentation {

void doModalSuperVC(ViewController* superVC, ViewController* subVC, bool animated)
{
    if (superVC == nullptr || subVC == nullptr) {
        return;
    }
    superVC->presentViewController(subVC, animated);
}

void dissModalSuperVC(ViewController* superVC, ViewController* subVC, bool animated)
{
    // A given presenter always wins: subVC is then ignored even when it is non-null.
    ViewController* toClose = superVC != nullptr ? superVC->presentedViewController() : subVC;
    if (toClose == nullptr) {
        return;
    }
    toClose->dismissViewControllerAnimated(animated);
}

} // namespace ModalPresentation
