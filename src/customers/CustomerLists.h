#pragma once
// What the customer search and the call-back list share beyond the list shape.

#include <QString>
#include <QStringList>

class QWidget;

namespace customers {

// Prints a list's lines under its title (the list printout).
void printList(QWidget *owner, const QString &title, const QStringList &lines);

} // namespace customers
