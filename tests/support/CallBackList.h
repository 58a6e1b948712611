#pragma once
// The longest printout: the call-back list of customers whose cards fill
// every field.

#include <QStringList>

// The call-back list's lines of `count` customers, each card filled in every
// field: 20,000 of them make 358 pages, about a megabyte of PDF.
QStringList callBackLines(int count);
