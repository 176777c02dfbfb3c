#pragma once

#include <QStringView>

// Lenient reading of a decimal number at the start of a configuration text, the way the
// point scale's floating value is read: "2.5" is 2.5, " 12abc" is 12, "abc" is 0, "1e400" is
// infinity. Locale-independent ("." is the decimal point).
namespace DecimalValue {

// Optional leading white space, an optional sign, then the longest leading decimal number
// (digits, a fraction, an exponent); 0 when there is none. Too large a number gives an
// infinity, too small a one 0.
double ofText(QStringView text);

} // namespace DecimalValue
