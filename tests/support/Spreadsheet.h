#pragma once
// Opens an export in a real spreadsheet program (LibreOffice Calc, headless)
// and returns the cells it shows, as it would show them to a person.
//
//     const auto cells = spreadsheetCells(path("Clienti.xls"));
//     if (!cells.ok()) GTEST_SKIP() << cells.skipReason;   // or fails, see below
//     EXPECT_EQ(cells.rows[1].value(7), "0331123456");

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

struct SpreadsheetCells {
    QVector<QStringList> rows;
    QString skipReason; // soffice is not installed
    QString failure;    // soffice ran but gave no cells
    bool ok() const { return skipReason.isEmpty() && failure.isEmpty(); }
};

// One CSV record per line; fields in double quotes may hold commas, line ends and "".
inline QVector<QStringList> parseCsv(const QString &text)
{
    QVector<QStringList> rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            rows << (fields << field);
            fields.clear();
            field.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    if (!field.isEmpty() || !fields.isEmpty())
        rows << (fields << field);
    return rows;
}

// Converts the export to CSV with LibreOffice's HTML import, as opening it does.
inline SpreadsheetCells spreadsheetCells(const QString &exportPath)
{
    SpreadsheetCells out;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        out.skipReason = QStringLiteral("soffice (libreoffice-calc-nogui) is not installed: the export was not opened");
        return out;
    }
    QTemporaryDir work;
    QProcess p;
    p.setProgram(soffice);
    p.setArguments({QStringLiteral("-env:UserInstallation=file://") + work.path() + QStringLiteral("/profile"),
                    QStringLiteral("--headless"), QStringLiteral("--infilter=HTML (StarCalc)"),
                    QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                    QStringLiteral("--outdir"), work.path(), exportPath});
    p.start();
    if (!p.waitForFinished(180000)) {
        out.failure = QStringLiteral("soffice did not finish");
        return out;
    }
    QFile csv(work.path() + QLatin1Char('/') + QFileInfo(exportPath).completeBaseName() + QStringLiteral(".csv"));
    if (!csv.open(QIODevice::ReadOnly)) {
        out.failure = QString::fromLocal8Bit(p.readAllStandardError());
        return out;
    }
    out.rows = parseCsv(QString::fromUtf8(csv.readAll()));
    return out;
}
