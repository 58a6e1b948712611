#pragma once
// A printout as a document: an A4 page of named items (memos, lines, boxes,
// pictures) laid out in millimetres, optionally stacked in bands that run
// over several pages. Windows build the design once, fill it by name and hand
// it to the outputs (report/Output.h); the renderer (report/Render.h) paints
// the laid-out pages on any device.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace report {

enum class Orientation { Portrait, Landscape };

// A font as the designs name it; the renderer maps the family to an installed
// font of the same metrics (report/Render.h: installedFamily).
struct Font {
    QString family = QStringLiteral("Arial");
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// How a memo shows its text.
struct MemoLook {
    Font font{};
    QColor colour = Qt::black;
    QColor fill{}; // no fill while invalid
    // Horizontal: AlignLeft, AlignHCenter, AlignRight. Vertical: AlignTop,
    // AlignVCenter (centred), AlignBottom. Qt::AlignCenter centres both ways.
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    // Word wrap inside the memo's width. Otherwise lines break only at line
    // feeds and each is cut at the memo's edge. Either way nothing is drawn
    // outside the memo.
    bool wrap = false;
    // Reads the formatting tags <b> <i> <u> and <font color="...">, each with
    // its closing tag; any other text, other tags included, prints as written.
    bool tags = false;
    // A fixed distance between the lines; 0 takes the font's own. A memo with
    // a fixed distance continues at line boundaries when its band splits.
    double lineMm = 0;
};

// A rectangle: filled, framed or both.
struct BoxLook {
    QColor fill{};            // no fill while invalid
    QColor frame = Qt::black; // no frame while invalid
    double frameMm = 0.2;
};

struct LineLook {
    QColor colour = Qt::black;
    double widthMm = 0.2;
};

enum class ItemKind { Memo, Line, Box, Picture };

// One named object of a design. Its box is in millimetres from the top left
// corner of the printable area, or of its band. A line runs from the box's
// top left to its bottom right corner: {x, y, w, 0} is horizontal, {x, y, 0, h}
// vertical.
struct Item {
    QString name{};
    ItemKind kind = ItemKind::Memo;
    QRectF mm{};
    QString band{}; // empty: the item stands on every page
    QString text{};   // memos
    MemoLook memo{};  // memos
    BoxLook box{};    // boxes
    LineLook line{};  // lines
    QImage picture{}; // pictures: scaled into the box keeping its proportions, centred
};

// A laid-out page: the items with their boxes in the printable area. A memo
// that runs over several pages appears on each, holding that page's lines.
struct Page {
    std::vector<Item> items{};
};

class Document {
public:
    static constexpr double kA4Short = 210;
    static constexpr double kA4Long = 297;

    // `name` is the design's name: the PDF's title and subject, the print job's name.
    explicit Document(const QString &name, Orientation orientation = Orientation::Portrait, double marginMm = 10);

    // Design. Names are unique in a document (a repeated name throws
    // std::logic_error). Items go into the band added last, or stand on every
    // page while the document has no band.
    //
    // Bands stack down the printable area in the order they are added, each
    // starting where the one before ended; a band that does not fit on the
    // rest of the page goes to the next page. A band that may split instead
    // continues its memos of fixed line distance (MemoLook::lineMm) on the
    // next pages at line boundaries; its other items stay on its first page.
    // With no lines to continue it goes to the next page like any other band.
    void addBand(const QString &name, double heightMm, bool maySplit = false);
    void addMemo(const QString &name, const QRectF &mm, const QString &text = {}, const MemoLook &look = {});
    void addLine(const QString &name, const QRectF &mm, const LineLook &look = {});
    void addBox(const QString &name, const QRectF &mm, const BoxLook &look = {});
    void addPicture(const QString &name, const QRectF &mm, const QImage &picture = {});

    // Filling by name. A name the document lacks is a program error: these
    // throw std::logic_error, as does setText on anything but a memo and
    // setPicture on anything but a picture.
    void setText(const QString &name, const QString &text);
    void setPicture(const QString &name, const QImage &picture);
    void setHeight(const QString &name, double mm); // an item or a band
    void setOrientation(Orientation orientation) { m_orientation = orientation; }

    // Reading back (tests, callers that check what they filled); same errors.
    const Item &item(const QString &name) const;
    QString text(const QString &name) const { return item(name).text; }

    const QString &name() const { return m_name; }
    Orientation orientation() const { return m_orientation; }
    double marginMm() const { return m_margin; }
    // The paper (A4 in the document's orientation) and its printable area.
    QSizeF paperMm() const;
    QSizeF printableMm() const;

    // Lays the document out: one page without bands, as many as the bands need with them.
    std::vector<Page> pages() const;

private:
    struct Band {
        QString name;
        double height;
        bool maySplit;
    };
    Item &add(Item item);
    Item &find(const QString &name);
    const Item *lookup(const QString &name) const;
    const Band *lookupBand(const QString &name) const;
    void layBands(std::vector<Page> &pages) const;

    QString m_name;
    Orientation m_orientation;
    double m_margin;
    std::vector<Item> m_items;
    std::vector<Band> m_bands;
};

} // namespace report
