#pragma once
// Where the program is and what time it is: the two facts of the world that
// the rules of the records need (a quote's number carries the year, a
// contract's renewal counts from today, every file lives in the program
// folder). The window layer's world seam provides them; tests fix both.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace core {

class Place {
public:
    virtual ~Place() = default;
    virtual QDateTime now() = 0;
    // The program folder, ending with "/".
    virtual QString programFolder() = 0;
};

// The place in force: the one installed, or the running executable's folder
// and the system clock.
Place &place();
// Installs a place (not owned); returns the previous one. nullptr restores the real one.
Place *setPlace(Place *p);

inline QDateTime now() { return place().now(); }
inline QDate today() { return place().now().date(); }
inline QString programFolder() { return place().programFolder(); }

} // namespace core
