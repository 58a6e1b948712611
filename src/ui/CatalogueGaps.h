#pragma once
// The few texts of Qt's own dialogs that Qt's Italian catalogue leaves in
// English: the print dialog's "Pages" choice and its double-sided printing
// choices. Installed after the catalogue, so it is asked first; every other
// text it leaves to the catalogue.

#include <QTranslator>

namespace ui {

class CatalogueGaps : public QTranslator {
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace ui
