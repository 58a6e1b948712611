/*
 * Holds the two fixed sets of window texts and names, lunch and dinner, and hands out the one for
 * a service by reference, so callers never copy or own them.
 */
#include "bookings/MealValues.h"

const MealServiceValues &mealValues(MealService service)
{
    // Positional aggregate initialization: each string lands in the member in the same place in
    // MealServiceValues, and since every member is a QString a swapped pair still compiles.
    static const MealServiceValues lunch{
        QStringLiteral(" Velmora 2.0 - Gestione Prenotazioni Pranzo"),
        QStringLiteral("frmPranzi"),
        QStringLiteral("frmMenuPranzi"),
        QStringLiteral("pranzi"),
        QStringLiteral("Prenotazioni pranzo del "),
        QStringLiteral("In questo ambiente è possibile gestire le prenotazioni dei Clienti per il pranzo."),
        QStringLiteral("PRENOTAZIONI PRANZO"),
        QStringLiteral(" Riepilogo Prenotazioni Pranzo"),
        QStringLiteral("Riepilogo Prenotazioni Pranzo"),
        QStringLiteral("Riepilogo prenotazioni giornaliere per pranzo."),
        QStringLiteral("Prenotazioni_Pranzo.xls"),
        QStringLiteral("Prenotazioni Pranzo"),
        QStringLiteral("icoPranzo"),
        QStringLiteral("bkgPranzo"),
    };
    static const MealServiceValues dinner{
        QStringLiteral(" Velmora 2.0 - Gestione Prenotazioni Cena"),
        QStringLiteral("frmCene"),
        QStringLiteral("frmMenuCene"),
        QStringLiteral("cene"),
        QStringLiteral("Prenotazioni cena del "),
        QStringLiteral("In questo ambiente è possibile gestire le prenotazioni dei Clienti per la cena."),
        QStringLiteral("PRENOTAZIONI CENA"),
        QStringLiteral(" Riepilogo Prenotazioni Cena"),
        QStringLiteral("Riepilogo Prenotazioni Cena"),
        QStringLiteral("Riepilogo prenotazioni giornaliere per cena."),
        QStringLiteral("Prenotazioni_Cena.xls"),
        QStringLiteral("Prenotazioni Cena"),
        QStringLiteral("icoCena"),
        QStringLiteral("bkgCena"),
    };
    // Both sets are built on the first call and kept until the program ends; any service other
    // than Lunch gets the dinner values.
    return service == MealService::Lunch ? lunch : dinner;
}
