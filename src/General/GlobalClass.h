#pragma once

#include <QString>

class ViewController;

// Stateless helpers: digests, identities, device facts, keychain items, modal presentation.
class GlobalClass
{
public:
    // Lower-case hexadecimal MD5 of the text's UTF-8 bytes up to its first NUL; null for
    // null or empty text.
    static QString stringFromMD5(const QString& text);

    // Presents the second screen modally over the first; nothing without a presenting screen.
    static void doModalSuperVC(ViewController* superVC, ViewController* subVC, bool animated);
    // Closes what the first screen presents, or, without a first screen, the second screen's
    // own presentation; nothing when there is nothing to close.
    static void dissModalSuperVC(ViewController* superVC, ViewController* subVC, bool animated);
};
