#pragma once
// Every help text of the program, in one place: the overview repeats
// paragraphs of the other windows' help.

#include <QStringList>

namespace help {

QStringList avvio();            // main menu: "Uno sguardo a Velmora 2.0."
QStringList tavoli();           // table register: "Applicazione Descrizione Tavoli."
QStringList expTavoli();        // table summary: "Riepilogo Velmora."
QStringList menuPrenotazioni(); // lunch and dinner date choosers
QStringList expPranzi();        // lunch day list
QStringList expCene();          // dinner day list

QStringList fornitori();    // customer register: "Applicazione Clienti Abituali."
QStringList expFornitori(); // customer grid: "Esportazione archivio Clienti abituali in Microsoft Excel."

QStringList prescrizioni();    // quote editor and year chooser: "Applicazione Menu Concordati."
QStringList expPrescrizioni(); // quote grid: "Esportazione archivio preventivi in Microsoft Excel."

QStringList istruttori();    // staff register: "Applicazione Personale Interno."
QStringList expIstruttori(); // staff grid: "Esportazione archivio personale interno in Microsoft Excel."

} // namespace help
