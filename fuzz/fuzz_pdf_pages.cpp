// The reader of Qt's PDF that repeats pages by reference and adds the
// document information, on arbitrary bytes shaped like Qt's output (the seeds
// are Qt's own PDFs). The input's first byte gives how many pages the order
// holds, the next bytes each page (255: a blank page); the rest is the PDF.
// Neither ever reads outside the PDF. A PDF it cannot read gives an empty
// result (withPageOrder) or the PDF as it is (withDocumentInfo); anything
// else is an update after the PDF, unchanged in front of it, whose
// cross-reference table starts where its "startxref" says and gives, for
// each object it lists, the place where that object starts.

#include "FuzzSupport.h"

#include "report/Pdf.h"
#include "report/PrintChoice.h"

#include <QRegularExpression>
#include <vector>

namespace {

// The objects an update's own cross-reference table lists all start where it
// says, and the table where "startxref" says.
bool updateIsWhole(const QByteArray &before, const QByteArray &after)
{
    if (!after.startsWith(before) || !after.endsWith("%%EOF\n"))
        return false;
    const QByteArray update = after.sliced(before.size());
    const qsizetype startxref = update.lastIndexOf("startxref\n");
    if (startxref < 0)
        return false;
    bool read = false;
    const qint64 tableAt = update.sliced(startxref + 10).split('\n').value(0).toLongLong(&read);
    if (!read || tableAt < before.size() || tableAt >= after.size()
        || !QByteArrayView(after).sliced(tableAt).startsWith("xref\n"))
        return false;
    static const QRegularExpression section(QStringLiteral("^(\\d+) (\\d+)$"));
    static const QRegularExpression entry(QStringLiteral("^(\\d{10}) 00000 n $"));
    const QList<QByteArray> lines = after.sliced(tableAt).split('\n');
    qint64 number = -1, left = 0;
    for (qsizetype i = 1; i < lines.size() && lines[i] != "trailer"; ++i) {
        const QString line = QString::fromLatin1(lines[i]);
        if (left == 0) {
            const QRegularExpressionMatch s = section.match(line);
            if (!s.hasMatch())
                return false;
            number = s.captured(1).toLongLong();
            left = s.captured(2).toLongLong();
            continue;
        }
        const QRegularExpressionMatch e = entry.match(line);
        if (!e.hasMatch())
            return false;
        const qint64 at = e.captured(1).toLongLong();
        if (at < before.size() || !QByteArrayView(after).sliced(at).startsWith(QByteArray::number(number) + " 0 obj\n"))
            return false;
        ++number;
        --left;
    }
    return left == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Reader input(data, size);
    std::vector<size_t> order(size_t(input.next()));
    for (size_t &page : order) {
        const int byte = input.next();
        page = byte == 255 ? report::kBlankPage : size_t(byte);
    }
    const QByteArray pdf = input.rest();

    const QByteArray ordered = report::withPageOrder(pdf, order);
    FUZZ_REQUIRE(ordered.isEmpty() || updateIsWhole(pdf, ordered));
    if (!ordered.isEmpty()) {
        const QByteArray count = "/Count " + QByteArray::number(qint64(order.size())) + '\n';
        FUZZ_REQUIRE(ordered.sliced(pdf.size()).contains(count));
    }

    const QByteArray described = report::withDocumentInfo(pdf, QStringLiteral("Scheda informativa"));
    FUZZ_REQUIRE(described == pdf || updateIsWhole(pdf, described));
    return 0;
}
