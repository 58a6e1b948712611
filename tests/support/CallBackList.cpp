/*
 * Builds `count` call-back list lines from encoded customer cards: every field of card i reads
 * "<field name> i", then Ditta becomes "Cliente i" and Ricontatta the call-back mark, giving full,
 * distinct lines.
 */
#include "support/CallBackList.h"

#include "core/CustomerCard.h"

QStringList callBackLines(int count)
{
    const auto &layout = customers::kCustomerCard;
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        customers::CustomerCard card;
        for (std::size_t k = 0; k < layout.count(); ++k) {
            const std::string_view name = layout.declaration(k).name;
            card.at(k) = QStringLiteral("%1 %2").arg(QLatin1String(name.data(), qsizetype(name.size()))).arg(i);
        }
        card["Ditta"] = QStringLiteral("Cliente %1").arg(i);
        card["Ricontatta"] = customers::kCallBack;
        lines << customers::CallBackListLine(card.write());
    }
    return lines;
}
