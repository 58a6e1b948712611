#pragma once
// The pictures of the booking windows, drawn at the size they are shown.

#include "core/MealService.h"

#include <QPixmap>

namespace bookingPictures {

// A table with chairs, the number N in large digits and a band naming the
// state: green "LIBERO" or red "PRENOTATO".
QPixmap tableIcon(int table, bool booked, int w = 81, int h = 49);
// Two guests at a laid table (lunch); with a waiter beside them (dinner).
QPixmap serviceScene(MealService service, int w, int h);
// A plate: pasta (lunch) or vegetables (dinner).
QPixmap plate(MealService service, int w, int h);
// A black bar with a blue disc and a word ("Guida", "Esci").
QPixmap barButton(const QString &word, int w, int h);

} // namespace bookingPictures
