#pragma once
// IPP messages held in memory, as they go over a connection: the program
// writes each request whole into bytes and reads each answer from the bytes
// it received. Internal to the print system; the tests read what went over
// their relay with the same reader.

#include <QByteArray>

#include <cups/ipp.h>

#include <memory>

namespace report {

struct DeleteIpp {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, DeleteIpp>;

// The message at the start of `bytes`, or nothing when it is not whole there.
Ipp ippMessageOf(const QByteArray &bytes);
// The bytes of `message`, as they go over a connection.
QByteArray ippBytesOf(ipp_t *message);

} // namespace report
