#pragma once

#include <QString>

// Small stateless helpers of the request layer and the upgrade check.
class ClassMethods
{
public:
    // The request time stamp: local date and time as "yyyy-MM-dd HH:mm:ss".
    static QString stringFromDate();
    // The address field of the cash-out; always empty text, nothing is sent.
    static QString QuerySynchronousNatIP(const QString& address);
    // Forces a link onto the given scheme: blanks and tabs trimmed (line breaks stay), no
    // "://" gains "scheme://", a different scheme before the first "://" is replaced, the same
    // scheme (case counts) is kept. Null for null text, empty for blank text.
    static QString smartURLForString(const QString& text, const QString& scheme);
};
