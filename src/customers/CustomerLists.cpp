/*
 * Prints a customer list by turning its title and lines into a list report.
 */
#include "customers/CustomerLists.h"

#include "report/ListReport.h"
#include "report/Output.h"

namespace customers {

void printList(QWidget *owner, const QString &title, const QStringList &lines)
{
    report::print(report::listReport(title, lines), owner);
}

} // namespace customers
