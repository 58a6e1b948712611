#pragma once
// Every help text of the program, in one place: the overview repeats
// paragraphs of the other windows' help.

#include <QStringList>

namespace help {

QStringList avvio();          // main menu: "Uno sguardo a Velmora 2.0."
QStringList tavoli();         // table register: "Applicazione Descrizione Tavoli."
QStringList expTavoli();      // table summary: "Riepilogo Velmora."
QStringList menuPrenotazioni(); // lunch and dinner date choosers
QStringList expPranzi();      // lunch day list
QStringList expCene();        // dinner day list

} // namespace help
