/*
 * Runs the poppler-utils tools and qpdf as child processes and reads their standard output, so a
 * test can check a PDF the way an outside reader sees it. The shared helper `run` turns a failed,
 * crashed or timed-out tool into an empty string, and each public function parses that text with
 * its own pattern. The strict check first walks the file's cross-reference tables itself and calls
 * qpdf only when that walk finds nothing.
 */
#include "support/PdfTools.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <set>

namespace {

QString run(const QString &tool, const QStringList &arguments)
{
    // A tool that takes more than 60 seconds, crashes or exits non-zero yields an empty string,
    // the same as a tool that printed nothing.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

bool havePdfTools()
{
    for (const char *tool : {"pdftotext", "pdfinfo", "pdfimages"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

QString pdfText(const QString &path, bool layout)
{
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")};
    // Prepended so that the option comes before the file name and the "-" that sends the text to
    // standard output.
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    return run(QStringLiteral("pdftotext"), arguments);
}

int pdfPages(const QString &path)
{
    // With MultilineOption, ^ and $ match at each line of pdfinfo's output, for example "Pages:
    // 3"; if the line is missing, the function returns -1.
    static const QRegularExpression pages(QStringLiteral("^Pages: +(\\d+)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pages.match(run(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfInfo(const QString &path)
{
    // Two separate runs joined together; a run that fails adds nothing.
    return run(QStringLiteral("pdfinfo"), {path}) + run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
}

QStringList pdfPageSizes(const QString &path)
{
    static const QRegularExpression size(QStringLiteral("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption);
    const int pages = pdfPages(path);
    QStringList sizes;
    // Given a page range with -f and -l, pdfinfo prints one "Page N size" line per page. Each size
    // is rounded, so 595.276 x 841.89 becomes "595x842".
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QString::number(pages), path});
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes << QStringLiteral("%1x%2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

QStringList pdfPictureTypes(const QString &path)
{
    // page num type width height color comp bpc enc interp object ID ...; two heading lines.
    QStringList types;
    const QStringList lines =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(QLatin1Char('\n'));
    // Starts at 2 to skip the two heading lines; the trailing empty line and any short row have no
    // third column and are skipped.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList columns = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (columns.size() > 2)
            types << columns[2];
    }
    return types;
}

namespace {

// What is wrong with the cross-reference tables of `pdf`, from the last one
// back along /Prev: each entry 20 bytes and pointing at its object, the
// trailer's /Size above every object number. Empty when nothing is.
QString crossReferenceFaults(const QByteArray &pdf)
{
    // The structure is ASCII: Latin-1 reads one byte to one letter, so
    // positions in the text are offsets in the file.
    const QString text = QString::fromLatin1(pdf);
    // The match must begin exactly at `offset`, so a table or entry that is not at the offset the
    // file gives counts as missing.
    const auto at = [&](const char *pattern, qsizetype offset) {
        return QRegularExpression(QString::fromLatin1(pattern))
            .match(text, offset, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    };
    const QRegularExpressionMatch start =
        QRegularExpression(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$")).match(text);
    if (!start.hasMatch())
        return QStringLiteral("no startxref at the end");
    qint64 size = -1; // of the last trailer
    qint64 highest = -1;
    std::set<qint64> tables;
    // The walk stops when a trailer has no /Prev. The set of offsets already visited stops a /Prev
    // chain that loops back.
    for (qint64 table = start.captured(1).toLongLong(); table >= 0;) {
        if (!tables.insert(table).second)
            return QStringLiteral("/Prev leads back to the table at %1").arg(table);
        const QRegularExpressionMatch head = at("xref(\\r\\n|\\r|\\n)", table);
        if (!head.hasMatch())
            return QStringLiteral("no cross-reference table at %1").arg(table);
        qsizetype p = head.capturedEnd();
        for (QRegularExpressionMatch section; (section = at("(\\d+) (\\d+)(\\r\\n|\\r|\\n)", p)).hasMatch();) {
            const qint64 first = section.captured(1).toLongLong();
            const qint64 count = section.captured(2).toLongLong();
            p = section.capturedEnd();
            // Each entry is assumed to be 20 bytes long, so one entry of 19 or 21 bytes misplaces
            // every later one. For example, the section "0 3" covers objects 0, 1 and 2 at p, p+20
            // and p+40.
            for (qint64 n = first; n < first + count; ++n, p += 20) {
                const QRegularExpressionMatch entry = at("(\\d{10}) (\\d{5}) ([nf])( \\r| \\n|\\r\\n)", p);
                if (!entry.hasMatch())
                    return QStringLiteral("entry of object %1 at %2 is not 20 bytes long: %3")
                        .arg(n)
                        .arg(p)
                        .arg(text.mid(p, 20)
                                 .replace(QLatin1Char('\r'), QLatin1String("\\r"))
                                 .replace(QLatin1Char('\n'), QLatin1String("\\n")));
                highest = std::max(highest, n);
                const QString object = QStringLiteral("%1 %2 obj").arg(n).arg(entry.captured(2).toInt());
                // Only in-use ("n") entries must point at "N G obj"; free ("f") entries are not
                // checked.
                if (entry.captured(3) == QLatin1String("n")
                    && text.mid(entry.captured(1).toLongLong(), object.size()) != object)
                    return QStringLiteral("entry of object %1 does not point at it").arg(n);
            }
        }
        // The tempered group stops at the first ">>" followed by startxref, so the captured
        // dictionary never runs into a later trailer.
        const QRegularExpressionMatch trailer = at("trailer\\s*<<((?:(?!>>\\s*startxref)[\\s\\S])*)>>\\s*startxref", p);
        if (!trailer.hasMatch())
            return QStringLiteral("no trailer after the table at %1").arg(table);
        const QString dictionary = trailer.captured(1);
        const QRegularExpressionMatch sizeEntry =
            QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(dictionary);
        if (!sizeEntry.hasMatch())
            return QStringLiteral("no /Size in the trailer after the table at %1").arg(table);
        // Only the first trailer visited, which is the last one in the file, supplies /Size.
        if (size < 0)
            size = sizeEntry.captured(1).toLongLong();
        const QRegularExpressionMatch prev = QRegularExpression(QStringLiteral("/Prev\\s+(\\d+)")).match(dictionary);
        table = prev.hasMatch() ? prev.captured(1).toLongLong() : -1;
    }
    // The highest object number in any table must be below /Size: /Size 5 covers objects 0 to 4.
    if (highest >= size)
        return QStringLiteral("/Size %1 does not cover object %2").arg(size).arg(highest);
    return QString();
}

} // namespace

bool haveQpdf() { return !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty(); }

QString strictPdfFaults(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + path;
    if (const QString faults = crossReferenceFaults(file.readAll()); !faults.isEmpty())
        return faults;
    QProcess process;
    // Merged so that the report also holds what qpdf writes to its error stream.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("qpdf --check did not finish");
    const QString report = QString::fromUtf8(process.readAll());
    // A warning counts as a fault even when qpdf exits with 0.
    if (process.exitCode() != 0 || report.contains(QLatin1String("WARNING")))
        return report.isEmpty() ? QStringLiteral("qpdf --check exited %1").arg(process.exitCode()) : report;
    return QString();
}
