#pragma once

class ViewController;

// Modal presentation between two screens, tolerant of an absent one.
namespace ModalPresentation {

// Presents the second screen modally over the first; nothing without a presenting screen.
void doModalSuperVC(ViewController* superVC, ViewController* subVC, bool animated);
// Closes what the first screen presents, or, without a first screen, the second screen's
// own presentation; nothing when there is nothing to close.
void dissModalSuperVC(ViewController* superVC, ViewController* subVC, bool animated);

} // namespace ModalPresentation
