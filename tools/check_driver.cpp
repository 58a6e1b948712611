// Runs the record checks over lines read from standard input, for comparing
// them with other implementations. Each line is "kind value" (the value is
// everything after the first blank, kept as it is); each answer line is
// "kind OUTCOME[ detail]", OUTCOME being FORMA (the window would ask to
// correct the input), VALIDO or ERRATO. Kinds: piva, cf, carta, iban, and
// luhn, which prints the bare result of the card check.

#include "core/Checks.h"

#include <QString>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

QString outcomeName(checks::Outcome outcome)
{
    switch (outcome) {
    case checks::Outcome::Form:
        return QStringLiteral("FORMA");
    case checks::Outcome::Valid:
        return QStringLiteral("VALIDO");
    case checks::Outcome::Wrong:
        return QStringLiteral("ERRATO");
    }
    return QString();
}

QString answer(const QString &kind, const QString &value)
{
    checks::Verdict verdict;
    if (kind == QLatin1String("piva"))
        verdict = checks::pivaVerdict(value);
    else if (kind == QLatin1String("cf"))
        verdict = checks::cfVerdict(value);
    else if (kind == QLatin1String("carta"))
        verdict = checks::cartaVerdict(value);
    else if (kind == QLatin1String("iban"))
        verdict = checks::ibanVerdict(value);
    else if (kind == QLatin1String("luhn"))
        return QString::number(checks::Vc(value));
    else
        return QStringLiteral("?");
    QString line = outcomeName(verdict.outcome);
    if (!verdict.detail.isEmpty())
        line += QLatin1Char(' ') + verdict.detail;
    return line;
}

} // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    std::string raw;
    while (std::getline(std::cin, raw)) {
        const QString line = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString kind = blank < 0 ? line : line.left(blank);
        const QString value = blank < 0 ? QString() : line.mid(blank + 1);
        const QByteArray out = (kind + QLatin1Char(' ') + answer(kind, value)).toUtf8();
        std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
