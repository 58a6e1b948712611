#include "customers/TfrmExpFornitori.h"

#include "core/CustomerCard.h"
#include "records/Archive.h"
#include "ui/ArchiveAction.h"
#include "ui/HelpTexts.h"

#include <QSignalBlocker>

namespace {

// Grid columns 1 to 22 and the record field each shows; the city column
// shows the city, one blank and the province.
using F = records::FieldOf<customers::kCustomerCard>;
constexpr std::size_t kColumnFields[22] = {
    F("Ditta").index,      F("Titolare").index,  F("Recapito").index, F("IndirizzoRes").index, F("ComuneRes").index,
    F("CapRes").index,     F("Pagamento").index, F("TelCasa").index,  F("TelUff").index,       F("TelCel").index,
    F("Fax").index,        F("Email").index,     F("CodFisc").index,  F("PartitaIva").index,   F("Carta").index,
    F("ScadeCarta").index, F("Iban").index,      F("Articoli").index, F("Offerte").index,      F("Ordine").index,
    F("Questioni").index,  F("Note").index,
};

GridShape customerGrid()
{
    GridShape s;
    s.name = QStringLiteral("frmExpFornitori");
    s.caption = QStringLiteral(" Esporta archivio Clienti abituali in Microsoft Excel");
    s.heading = QStringLiteral("Archivio Clienti abituali");
    s.headingX = 122;
    s.status = QStringLiteral("Esportazione archivio in Microsoft Excel.");
    s.columns = {
        {QStringLiteral("colNum"), QStringLiteral("N."), 60, false},
        {QStringLiteral("colDitta"), QStringLiteral("Cognome e nome Cliente"), 250, false},
        {QStringLiteral("colTitolare"), QStringLiteral("Denominazione Ditta"), 250, false},
        {QStringLiteral("colRecapito"), QStringLiteral("Recapito preferenziale"), 200, false},
        {QStringLiteral("colIndirizzoRes"), QStringLiteral("Indirizzo"), 250, false},
        {QStringLiteral("colComuneRes"), QStringLiteral("Città"), 250, true},
        {QStringLiteral("colCapRes"), QStringLiteral("CAP"), 100, true},
        {QStringLiteral("colPagamento"), QStringLiteral("Modalità di pagamento"), 250, false},
        {QStringLiteral("colTelCasa"), QStringLiteral("Tel. casa"), 200, false},
        {QStringLiteral("colTelUff"), QStringLiteral("Tel. ufficio"), 200, false},
        {QStringLiteral("colTelCel"), QStringLiteral("Tel. cellulare"), 200, false},
        {QStringLiteral("colFax"), QStringLiteral("Fax"), 200, false},
        {QStringLiteral("colEmail"), QStringLiteral("E-mail"), 250, false},
        {QStringLiteral("colCodFisc"), QStringLiteral("Codice fiscale"), 150, false},
        {QStringLiteral("colPartitaIva"), QStringLiteral("Partita IVA"), 150, true},
        {QStringLiteral("colCarta"), QStringLiteral("Carta di credito n."), 250, false},
        {QStringLiteral("colScadeCarta"), QStringLiteral("Scadenza"), 160, true},
        {QStringLiteral("colIban"), QStringLiteral("IBAN"), 250, true},
        {QStringLiteral("colArticoli"), QStringLiteral("Segnalazioni del Cliente"), 300, true},
        {QStringLiteral("colOfferte"), QStringLiteral("Intolleranze alimentari"), 300, true},
        {QStringLiteral("colOrdine"), QStringLiteral("Preferenze"), 250, false},
        {QStringLiteral("colQuestioni"), QStringLiteral("Questioni in sospeso"), 300, true},
        {QStringLiteral("colNote"), QStringLiteral("Note"), 350, true},
    };
    s.rows = 10;
    s.exportLayout.fileName = QStringLiteral("Clienti.xls");
    s.exportLayout.worksheet = QStringLiteral("Riepilogo Clienti");
    s.exportLayout.columns = {
        {QStringLiteral("Cognome e nome Cliente"), 250},
        {QStringLiteral("Denominazione Ditta"), 250},
        {QStringLiteral("Recapito preferenziale"), 250},
        {QStringLiteral("Indirizzo"), 300},
        {QStringLiteral("Città"), 250},
        {QStringLiteral("CAP"), 150},
        {QStringLiteral("Modalità di pagamento"), 250},
        {QStringLiteral("Tel. casa"), 250},
        {QStringLiteral("Tel. ufficio"), 250},
        {QStringLiteral("Tel. cellulare"), 250},
        {QStringLiteral("Fax"), 250},
        {QStringLiteral("E-mail"), 250},
        {QStringLiteral("Codice fiscale"), 250},
        {QStringLiteral("Partita IVA"), 250},
        {QStringLiteral("Carta di credito n."), 300},
        {QStringLiteral("Scadenza"), 150},
        {QStringLiteral("IBAN"), 300},
        {QStringLiteral("Segnalazioni del Cliente"), 300},
        {QStringLiteral("Intolleranze alimentari"), 300},
        {QStringLiteral("Preferenze"), 300},
        {QStringLiteral("Questioni in sospeso"), 300},
        {QStringLiteral("Note"), 300},
    };
    s.helpTitle = QStringLiteral("Esportazione archivio Clienti abituali in Microsoft Excel.");
    s.help = help::expFornitori();
    return s;
}

} // namespace

TfrmExpFornitori::TfrmExpFornitori(QWidget *owner) : GridWindow(customerGrid(), owner) {}

void TfrmExpFornitori::fill()
{
    const records::RecordLayout<30> &codec = customers::kCustomerCard;
    const auto &fields = kColumnFields;
    constexpr std::size_t city = F("ComuneRes").index;
    constexpr std::size_t province = F("ProvRes").index;

    // A failure is told once; the rows read before it stay, and an export of
    // them says that the register was not read whole.
    const bool whole = ui::archiveAction(this, ui::FailurePolicy::ArchivePlain, [&] {
        records::Archive archive(customers::customerArchivePath(), codec.size());
        const qint64 n = archive.count();
        if (n == 0)
            return; // the design's empty rows stay
        setRowCount(0);
        setRowCount(int(n));
        // One repaint after the fill instead of one per cell.
        const QSignalBlocker quiet(grdRecords->model());
        archive.scan([&](qint64 number, const QByteArray &record) {
            const int r = int(number - 1);
            if (r >= rowCount())
                return false; // grown meanwhile by another workstation: the grid keeps its count
            setCell(r, 0, QString::number(number));
            for (int c = 0; c < 22; ++c) {
                const QString value = codec.value(record, fields[c]);
                setCell(r, c + 1, fields[c] == city ? value + QLatin1Char(' ') + codec.value(record, province) : value);
            }
            return true;
        });
    });
    grdRecords->viewport()->update();
    setPartial(!whole);
}
