#include "core/Place.h"

#include <QCoreApplication>

namespace core {

namespace {

class RealPlace : public Place {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
    // The folder of the running executable, not the text the process was started with:
    // started from PATH or a desktop entry, that text has no folder in it.
    QString programFolder() override { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }
};

Place *current = nullptr;

} // namespace

Place &place()
{
    static RealPlace real;
    return current ? *current : real;
}

Place *setPlace(Place *p)
{
    Place *previous = current;
    current = p;
    return previous;
}

} // namespace core
