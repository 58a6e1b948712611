/*
 * Parses one IPP message from bytes in memory with CUPS's ippReadIO, fed by a reader that copies
 * from a cursor over the array; an unreadable message gives null.
 */
#include "support/IppMessage.h"

#include <algorithm>
#include <cstring>

namespace {

struct Cursor {
    const QByteArray &bytes;
    qsizetype at = 0;
};

ssize_t fromBytes(void *cursor, ipp_uchar_t *data, size_t size)
{
    auto *c = static_cast<Cursor *>(cursor);
    const qsizetype given = std::min(qsizetype(size), c->bytes.size() - c->at);
    std::memcpy(data, c->bytes.constData() + c->at, size_t(given));
    c->at += given;
    return ssize_t(given);
}

} // namespace

Ipp ippMessageOf(const QByteArray &bytes)
{
    Cursor cursor{bytes};
    Ipp ipp(ippNew());
    ipp_state_t state;
    // ippReadIO is called again until it reports the message read through its attributes
    // (IPP_STATE_DATA) or an error.
    while ((state = ippReadIO(&cursor, fromBytes, 1, nullptr, ipp.get())) != IPP_STATE_DATA
           && state != IPP_STATE_ERROR) {
    }
    return state == IPP_STATE_DATA ? std::move(ipp) : nullptr;
}
