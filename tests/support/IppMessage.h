#pragma once
// An IPP message read from bytes held in memory: a request or an answer as
// it went over a connection, read by the program's own reader.

#include "report/IppMessage.h"

using report::Ipp;
using report::ippMessageOf;
