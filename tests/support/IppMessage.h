#pragma once
// An IPP message read from bytes held in memory: a request or an answer as
// it went over a connection.

#include <QByteArray>

#include <cups/ipp.h>

#include <memory>

struct DeleteIpp {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, DeleteIpp>;

// The message at the start of `bytes`, or nothing when it is not whole there.
Ipp ippMessageOf(const QByteArray &bytes);
