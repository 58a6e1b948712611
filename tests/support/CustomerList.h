#pragma once
// A printed list of customers that shows, on each page of a PDF, which page
// of the list it is: "Cliente 001" to "Cliente 053" on the first page, 56
// customers on each next one.

#include <QString>
#include <QStringList>
#include <vector>

// The lines of a list of `count` customers.
QStringList customers(int count);

// The pages of a printed list of customers in the PDF at `pdf`, by their page
// number in the list, 0 for a blank page. Blank pages at the end are no page:
// they only finish the last sheet.
std::vector<int> listPages(const QString &pdf);
