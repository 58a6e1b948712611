/*
 * Answers Qt's translation lookups from a fixed Italian table, matched by exact context and source
 * text; any other lookup returns an empty string, so Qt asks the next translator.
 */
#include "ui/CatalogueGaps.h"

#include <cstring>

namespace ui {

namespace {

struct Gap {
    const char *context;
    const char *source;
    const char *italian;
};

// The print dialog's settings page (Qt 6.4, qprintsettingsoutput.ui).
constexpr Gap kGaps[] = {
    {"QPrintSettingsOutput", "Pages", "Pagine"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Stampa fronte-retro"},
    {"QPrintSettingsOutput", "Off", "Disattivata"},
    {"QPrintSettingsOutput", "Long side binding", "Rilegatura sul lato lungo"},
    {"QPrintSettingsOutput", "Short side binding", "Rilegatura sul lato corto"},
};

} // namespace

QString CatalogueGaps::translate(const char *context, const char *sourceText, const char *disambiguation, int) const
{
    // A lookup with a disambiguation, or without a context or source text, is never matched, since
    // the table holds none.
    if (!context || !sourceText || (disambiguation && *disambiguation))
        return {};
    // For example, "QPrintSettingsOutput" with "Off" returns "Disattivata".
    for (const Gap &gap : kGaps)
        if (std::strcmp(context, gap.context) == 0 && std::strcmp(sourceText, gap.source) == 0)
            return QString::fromUtf8(gap.italian);
    return {};
}

} // namespace ui
