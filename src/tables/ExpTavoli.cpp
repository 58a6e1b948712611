/*
 * Fills the table summary grid from the settings file. The shape fixes 14 grid columns: the table
 * number followed by the card's 13 values in key order, with one row per table. fill() numbers the
 * rows first, then opens the settings file. It then copies each table's card into its row and
 * finally closes the file.
 */
#include "tables/ExpTavoli.h"

#include "core/TableCard.h"
#include "records/IniFile.h"
#include "ui/ArchiveAction.h"
#include "ui/HelpTexts.h"

#include <optional>

namespace {

GridShape summarySpec()
{
    GridShape s;
    s.name = QStringLiteral("frmExpTavoli");
    s.caption = QStringLiteral(" Riepilogo Velmora");
    s.heading = QStringLiteral("Riepilogo Velmora");
    s.headingX = 142;
    s.status = QStringLiteral("Riepilogo Velmora.");
    // Column 0 holds the table number, and the rest follow the card's key order, because fill()
    // writes value i into column i + 1.
    s.columns = {
        {QStringLiteral("colNum"), QStringLiteral("Tavolo n."), 80, false},
        {QStringLiteral("colNome"), QStringLiteral("Nome identificativo"), 250, false},
        {QStringLiteral("colCapienza"), QStringLiteral("Capienza persone n."), 150, true},
        {QStringLiteral("colCollocazione"), QStringLiteral("Collocazione"), 250, false},
        {QStringLiteral("colUtilizzo"), QStringLiteral("Utilizzo"), 250, false},
        {QStringLiteral("colDifetti"), QStringLiteral("Difetti"), 250, true},
        {QStringLiteral("colCameriere"), QStringLiteral("Cameriere responsabile"), 250, false},
        {QStringLiteral("colTelCasa"), QStringLiteral("Tel. casa"), 150, false},
        {QStringLiteral("colTelCel"), QStringLiteral("Tel. cellulare"), 150, false},
        {QStringLiteral("colGiorni"), QStringLiteral("Giorni e orari disponibilità"), 300, false},
        {QStringLiteral("colRecapito"), QStringLiteral("Recapito preferenziale"), 150, true},
        {QStringLiteral("colEquipaggiamento"), QStringLiteral("Equipaggiamento assegnato"), 300, false},
        {QStringLiteral("colAllestimento"), QStringLiteral("Allestimento"), 300, false},
        {QStringLiteral("colNote"), QStringLiteral("Note"), 300, false},
    };
    s.rows = tables::kTableCount;
    s.exportLayout.fileName = QStringLiteral("Velmora.xls");
    s.exportLayout.worksheet = QStringLiteral("Velmora");
    // The export layout lists 13 columns. The table-number column is not among them.
    s.exportLayout.columns = {
        {QStringLiteral("Nome identificativo"), 250},
        {QStringLiteral("Capienza persone n."), 200},
        {QStringLiteral("Collocazione"), 300},
        {QStringLiteral("Utilizzo"), 250},
        {QStringLiteral("Difetti"), 250},
        {QStringLiteral("Cameriere responsabile"), 250},
        {QStringLiteral("Tel. casa"), 180},
        {QStringLiteral("Tel cellulare"), 180},
        {QStringLiteral("Giorni e orari disponibilità"), 300},
        {QStringLiteral("Recapito preferenziale"), 180},
        {QStringLiteral("Equipaggiamento assegnato"), 300},
        {QStringLiteral("Allestimento"), 300},
        {QStringLiteral("Note"), 300},
    };
    s.helpTitle = QStringLiteral("Riepilogo Velmora.");
    s.help = help::expTavoli();
    return s;
}

} // namespace

TfrmExpTavoli::TfrmExpTavoli(QWidget *owner) : GridWindow(summarySpec(), owner) {}

void TfrmExpTavoli::fill()
{
    // The numbers are written before the file is opened, so even a failed read leaves the first
    // column showing 1 to 100.
    for (int n = 1; n <= tables::kTableCount; ++n)
        setCell(n - 1, 0, QString::number(n));
    std::optional<records::TIniFile> ini;
    // Only opening the file is reported as an archive error. On failure, ini stays empty and is
    // never dereferenced.
    if (!ui::archiveAction(this, ui::FailurePolicy::ArchiveError, [&] { ini.emplace(tables::settingsPath()); })) {
        readFailed(); // nothing could be read: the cards are not exported empty
        return;
    }
    for (int n = 1; n <= tables::kTableCount; ++n) {
        // Row n - 1 holds table n, and the card's values fill columns 1 to 13.
        const tables::TableCard card = tables::ReadTableCard(*ini, n);
        for (int i = 0; i < tables::kCardValues; ++i)
            setCell(n - 1, i + 1, card[i]);
    }
    // The summary only read: a rewrite that fails has lost nothing.
    ui::archiveAction(this, ui::FailurePolicy::Silent, [&] { ini->close(); });
}
