#pragma once
// Lunch and dinner keep their bookings in year files of the same layout; the
// extension tells the two apart.

#include <QString>

enum class MealService { Lunch, Dinner };

// The extension of a year file of the service: the year followed by ".pra" or ".cen".
QString yearFileExtension(MealService service);
