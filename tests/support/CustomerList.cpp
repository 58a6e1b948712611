/*
 * Builds the numbered customer lines that a printed list is made from, and reads back, from a
 * PDF's text, which list page each PDF page shows, judged by the first customer number found on
 * it.
 */
#include "support/CustomerList.h"

#include "support/PdfTools.h"

#include <QRegularExpression>

QStringList customers(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0')).leftJustified(32)
                     + QStringLiteral("Tel. 0331");
    return lines;
}

std::vector<int> listPages(const QString &pdf)
{
    static const QRegularExpression customer(QStringLiteral("Cliente (\\d{3})"));
    std::vector<int> numbers;
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    for (qsizetype i = 0; i < pdfPages(pdf) && i < pages.size(); ++i) {
        const QRegularExpressionMatch first = customer.match(pages[i]);
        // The first page holds customers 1 to 53 and each later page holds 56, so adding 2 puts
        // every page's first customer at a multiple of 56: customer 054 gives 56/56+1 = 2, and
        // customer 110 gives 112/56+1 = 3.
        numbers.push_back(first.hasMatch() ? (first.captured(1).toInt() + 2) / 56 + 1 : 0);
    }
    while (!numbers.empty() && numbers.back() == 0)
        numbers.pop_back();
    return numbers;
}
