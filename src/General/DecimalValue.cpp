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
    bool negative = false;
    if (begin < text.size() && (text.at(begin) == u'+' || text.at(begin) == u'-')) {
        negative = text.at(begin) == u'-';
        ++begin;
    }
    // The number proper starts with a digit or the point: the parser below would also take a
    // second sign, "inf" and "nan", which are no decimal numbers.
    const char16_t lead = begin < text.size() ? text.at(begin).unicode() : u'\0';
    if (lead != u'.' && (lead < u'0' || lead > u'9')) {
        return 0.0;
    }
    // A number is ASCII; whatever follows the first other character cannot belong to it.
    qsizetype end = begin;
    while (end < text.size() && text.at(end).unicode() < 0x80) {
        ++end;
    }
    const QByteArray ascii = text.sliced(begin, end - begin).toLatin1();
    double value = 0.0;
    const char* first = ascii.constData();
    const auto [stop, error] = std::from_chars(first, first + ascii.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // The C library saturates the same digits: an infinity above the range, 0 (or a tiny
        // value) below it. Its "C" locale keeps "." the decimal point whatever the user's is.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        const QByteArray digits(first, stop - first);
        value = strtod_l(digits.constData(), nullptr, cLocale);
    } else if (error != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

} // namespace DecimalValue
