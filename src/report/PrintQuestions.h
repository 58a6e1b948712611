#pragma once
// What a queue's answer says it can do, and the queue made for a printer
// found on the network. Internal to the print system.

#include "report/PrintExchange.h"
#include "report/PrintSystem.h"

#include <cups/ipp.h>

namespace report::detail {

// The details in a Get-Printer-Attributes answer of the print system.
QueueDetails detailsOf(ipp_t *response);

// The local scheduler's queue for a printer found on the network (its
// deviceUri), made over `connection` as the system's own clients make it on
// first use (CUPS-Create-Local-Printer), or found made already, once it takes
// jobs. `name` is empty when there is none; then `answer` tells why (a queue
// that stays stopped is a silence).
struct LocalQueue {
    QByteArray name;
    Answer answer;
};
LocalQueue makeLocalQueue(Connection &connection, const PrintQueue &found);

} // namespace report::detail
