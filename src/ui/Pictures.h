#pragma once
// The program's pictures, drawn rather than shipped: tiles, logo, title
// lettering, badges and small icons, each at the size it is shown.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>

namespace pictures {

// A transparent pixmap of w x h.
QPixmap blank(int w, int h);

// A transparent pixmap with an antialiased painter on it; done() ends the
// painting and gives the picture.
struct Canvas {
    QPixmap pixmap;
    QPainter p;
    Canvas(int w, int h);
    QPixmap done();
};

// A font of `pixels` pixels.
QFont font(const QString &family, int pixels, bool bold = true);

// The people of the pictures, from the waist up (standing, in a tall frame).
// Staff wear their uniform: a cook's white jacket and hat, a waiter's dark
// suit with a bow tie; guests and readers wear `clothes`. A reader holds an
// open document.
enum class Figure { Guest, Cook, FemaleCook, Waiter, Waitress, Reader };
inline const QColor kGuestClothes{0x2B, 0x4E, 0x8E};
void drawPerson(QPainter &p, Figure who, const QRectF &r, const QColor &clothes = kGuestClothes);
// One person alone on a transparent picture.
QPixmap person(Figure who, int w, int h, const QColor &clothes = kGuestClothes);

enum class Tile { Clienti, Personale, Tavoli, Pranzo, Cena, Menu };

QPixmap tile(Tile which, int w = 311, int h = 185);
QPixmap captionStrip(const QString &text, int w = 308, int h = 38);
QPixmap logo(int w, int h); // fork and knife on a green disc
QPixmap title(const QString &text, int w, int h, const QColor &colour = QColor(0x1F, 0x3A, 0x6B));
QPixmap versionBadge(int w = 76, int h = 75); // red star reading "2.0"
QPixmap textStrip(const QString &text, int w, int h, const QColor &background = QColor(0x1F, 0x3A, 0x6B));
QPixmap info(int w, int h);      // the letter i in a speech balloon
QPixmap question(int w, int h);  // a question mark
QPixmap copyright(int w, int h); // a circled letter
QPixmap cross(int w, int h);     // the exit cross
QPixmap padlock(int w, int h);
QPixmap key(int w, int h);
QPixmap pdf(int w, int h);
QPixmap envelope(int w, int h);
QPixmap globe(int w, int h);
QPixmap heading(const QString &text, const QPixmap &icon, int w, int h); // icon + large words
// Where a heading's words go, and the largest font (up to two fifths of the
// height) in which they fit that width.
QRect headingTextArea(int w, int h);
QFont headingFont(const QString &text, int w, int h);
QPixmap splash(int w, int h);                     // the maker's picture
QPixmap laidTable(int w, int h);                  // a laid table with four chairs
QPixmap spreadsheet(int w, int h);                // a green spreadsheet symbol
QPixmap exitDoor(int w, int h);                   // a door with an arrow
QPixmap printer(int w, int h, bool lens = false); // a printer; with a magnifying glass for a preview
QPixmap pointingHand(int w, int h);               // a hand pointing right with its index finger

} // namespace pictures
