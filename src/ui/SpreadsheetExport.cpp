#include "ui/SpreadsheetExport.h"

#include "ui/Misc.h"
#include "records/Cp1252.h"
#include "records/Error.h"
#include "records/Text.h"
#include "records/WholeFile.h"
#include "ui/MessageBox.h"

namespace {

const QString kAsk = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede "
    "presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kDone = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");

// The spreadsheet must show the grid's text: HTML's reserved characters are
// escaped, and what Windows-1252 cannot hold goes as a numeric reference.
QByteArray encoded(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    t.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    t.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return records::toCp1252(t, 0);
}

} // namespace

QByteArray spreadsheetDocument(const ExportLayout &layout, const QVector<QStringList> &rows)
{
    QByteArray d;
    d += "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
         "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
         "xmlns=\"http://www.w3.org/TR/REC-html40\">";
    d += "<head>";
    d += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">";
    d += "<!--[if gte mso 9]><xml>";
    d += "<x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>";
    d += "<x:Name>" + encoded(layout.worksheet) + "</x:Name>";
    d += "<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
         "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>";
    d += "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
         "<x:ProtectScenarios>False</x:ProtectScenarios>";
    d += "</x:WorksheetOptions></x:ExcelWorksheet></x:ExcelWorksheets></x:ExcelWorkbook>";
    d += "</xml><![endif]-->";
    d += "</head><body><table x:str>";

    d += "<tr>";
    for (const ExportColumn &c : layout.columns)
        d += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(c.width) + ">"
             + encoded(c.header) + "</td>";
    d += "</tr>";

    for (const QStringList &row : rows) {
        d += "<tr>";
        for (qsizetype i = 0; i < layout.columns.size(); ++i) {
            const QString cell = i < row.size() ? records::trimText(row.at(i)) : QString();
            d += "<td style=\"text-align: left;\">" + encoded(cell) + "</td>";
        }
        d += "</tr>";
    }
    d += "</table></body></html>";
    return d;
}

void SpreadsheetExport(QWidget *parent, const ExportLayout &layout, const QVector<QStringList> &rows)
{
    if (!ui::ask(kAsk, parent))
        return;
    const QString path = ui::programFolder() + layout.fileName;
    const QByteArray document = spreadsheetDocument(layout, rows);
    // Written whole or not at all: a failed export leaves the previous file as it was.
    try {
        records::writeWholeFile(path, document);
    } catch (const records::FileError &) {
        ui::plain(ui::kExportError, parent);
        return;
    }
    if (ui::ask(kDone, parent))
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}
