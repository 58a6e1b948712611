/*
 * Converts IPP messages to and from in-memory bytes through libcups's callback reader and writer:
 * fromBytes feeds ippReadIO from a Cursor that advances through the array, and intoBytes appends
 * whatever ippWriteIO writes.
 */
#include "report/IppMessage.h"

#include <algorithm>
#include <cstring>

namespace report {

namespace {

struct Cursor {
    const QByteArray &bytes;
    qsizetype at = 0;
};

ssize_t fromBytes(void *cursor, ipp_uchar_t *data, size_t size)
{
    auto *c = static_cast<Cursor *>(cursor);
    // Hands out at most what is left: with 100 bytes, `at` 90 and 64 asked, it gives 10; at the
    // end it gives 0.
    const qsizetype given = std::min(qsizetype(size), c->bytes.size() - c->at);
    std::memcpy(data, c->bytes.constData() + c->at, size_t(given));
    c->at += given;
    return ssize_t(given);
}

ssize_t intoBytes(void *bytes, ipp_uchar_t *data, size_t size)
{
    // Appending to a QByteArray cannot fall short, so every write reports its whole size.
    static_cast<QByteArray *>(bytes)->append(reinterpret_cast<const char *>(data), qsizetype(size));
    return ssize_t(size);
}

} // namespace

Ipp ippMessageOf(const QByteArray &bytes)
{
    Cursor cursor{bytes};
    Ipp message(ippNew());
    ipp_state_t state;
    // Bytes that end before the message does read as an error: never a message cut short.
    while ((state = ippReadIO(&cursor, fromBytes, 1, nullptr, message.get())) != IPP_STATE_DATA) {
        if (state == IPP_STATE_ERROR)
            return nullptr;
    }
    return message;
}

QByteArray ippBytesOf(ipp_t *message)
{
    QByteArray bytes;
    ippWriteIO(&bytes, intoBytes, 1, nullptr, message);
    return bytes;
}

} // namespace report
