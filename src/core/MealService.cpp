/*
 * Maps a service to its year-file extension; only Lunch gets ".pra".
 */
#include "core/MealService.h"

QString yearFileExtension(MealService service)
{
    return service == MealService::Lunch ? QStringLiteral(".pra") : QStringLiteral(".cen");
}
