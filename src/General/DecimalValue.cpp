#include "General/DecimalValue.h"

#include <QByteArray>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <system_error>

namespace DecimalValue {

double ofText(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text.at(begin).isSpace()) {
        ++begin;
    }
    // A number is ASCII; whatever follows the first other character cannot belong to it.
    qsizetype end = begin;
    while (end < text.size() && text.at(end).unicode() < 0x80) {
        ++end;
    }
    QByteArray ascii = text.sliced(begin, end - begin).toLatin1();
    if (ascii.startsWith('+')) {
        ascii.remove(0, 1); // the parser below takes a "-" only
    }
    double value = 0.0;
    const char* first = ascii.constData();
    const auto [stop, error] = std::from_chars(first, first + ascii.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // The C library saturates the same digits: an infinity above the range, 0 (or a tiny
        // value) below it. Its "C" locale keeps "." the decimal point whatever the user's is.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        const QByteArray digits(first, stop - first);
        return strtod_l(digits.constData(), nullptr, cLocale);
    }
    return error == std::errc() ? value : 0.0;
}

} // namespace DecimalValue
