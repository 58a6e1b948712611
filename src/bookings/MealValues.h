#pragma once
// Lunch and dinner are one booking component; these are the only values in
// which the two services' windows differ.

#include "core/MealService.h"

#include <QString>

struct MealServiceValues {
    QString caption;   // date chooser and day sheet
    QString sheetName; // object names of the long-lived windows
    QString chooserName;
    QString chooserWord;  // the chooser's word that opens the day sheet
    QString titlePrefix;  // day sheet title before the date
    QString info01;       // day sheet first instruction line
    QString chooserTitle; // words of the chooser's title picture
    QString listCaption;  // day list
    QString listHeading;
    QString listStatus; // day list status at opening and help title
    QString exportFile;
    QString worksheet;
    QString servicePicture; // the booking dialogs' picture: icoPranzo / icoCena
    QString serviceBox;     // its white box: bkgPranzo / bkgCena
};

const MealServiceValues &mealValues(MealService service);
