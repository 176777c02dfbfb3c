#pragma once

// What a fuzz target asserts about the code it feeds. A failed check aborts, which libFuzzer
// reports as a crash and saves the input that caused it.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace FuzzInput {

// The input as bytes, without a copy and without a terminating NUL, so that a read past its
// end is a memory error.
inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace FuzzInput

// A byte that an escaped address may hold as it stands: printable ASCII other than the blank and
// the characters a URL never carries unescaped.
inline bool isEscapedAddressByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F && !QByteArrayView("\"<>[\\]^`{|}").contains(c);
}
