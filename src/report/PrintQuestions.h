#pragma once
// What a queue's answer says it can do. Internal to the print system.

#include "report/PrintSystem.h"

#include <cups/ipp.h>

namespace report::detail {

// The details in a Get-Printer-Attributes answer of the print system.
QueueDetails detailsOf(ipp_t *response);

} // namespace report::detail
