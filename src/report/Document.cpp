// The printout document: its design, its filling by name and its layout into pages.

#include "report/Document.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace report {

namespace {

constexpr double kEps = 1e-6;

[[noreturn]] void fail(const QString &what) { throw std::logic_error(what.toStdString()); }

QStringList linesOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    return QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
}

// Where the layout stands: the pages so far, and how far down the last one
// the bands before have come.
struct Cursor {
    Cursor(std::vector<Page> &laid, double height) : pages(laid), pageHeight(height) {}
    std::vector<Page> &pages;
    const double pageHeight;
    double y = 0;

    double room() const { return pageHeight - y; }
    bool atTop() const { return y < kEps; }
    void newPage()
    {
        pages.emplace_back();
        y = 0;
    }
    // `item` on the current page, `offset` below the cursor.
    void place(const Item &item, double offset)
    {
        Item placed = item;
        placed.mm.moveTop(y + offset);
        pages.back().items.push_back(std::move(placed));
    }
};

// A memo of fixed line distance in a band that may split, and how many of
// its lines are laid already.
struct Flow {
    const Item *memo;
    QStringList lines;
    qsizetype next = 0;

    qsizetype left() const { return lines.size() - next; }
    double lineMm() const { return memo->memo.lineMm; }
};

bool anyLinesLeft(const std::vector<Flow> &flows)
{
    return std::any_of(flows.begin(), flows.end(), [](const Flow &flow) { return flow.left() > 0; });
}

// A band fits on the rest of the page. A band that keeps together and is
// taller than a page stands whole from the top of one: no page holds more.
bool fitsHere(const Cursor &at, double height, bool maySplit)
{
    return height <= at.room() + kEps || (!maySplit && at.atTop());
}

// The band fits: every item at its place below the cursor, the flowing memos whole.
void layWhole(Cursor &at, const std::vector<const Item *> &fixed, const std::vector<Flow> &flows, double height)
{
    for (const Item *item : fixed)
        at.place(*item, item->mm.top());
    for (const Flow &flow : flows)
        at.place(*flow.memo, flow.memo->mm.top());
    at.y += height;
}

// The band does not fit and has no lines to continue: it starts the next page.
void moveToNextPage(Cursor &at, const std::vector<const Item *> &fixed, const std::vector<Flow> &flows, double height)
{
    at.newPage();
    layWhole(at, fixed, flows, height);
    at.y = std::min(at.pageHeight, height);
}

// How many lines of each flowing memo fit on the rest of the page: on the
// band's first page below the memo's own top, on the next ones from the top.
std::vector<qsizetype> linesThatFit(const Cursor &at, const std::vector<Flow> &flows, bool first)
{
    std::vector<qsizetype> take;
    take.reserve(flows.size());
    for (const Flow &flow : flows) {
        const double offset = first ? flow.memo->mm.top() : 0;
        const auto fit = static_cast<qsizetype>(std::floor((at.room() - offset) / flow.lineMm() + kEps));
        take.push_back(std::clamp<qsizetype>(fit, 0, flow.left()));
    }
    return take;
}

// Lays the next `take[i]` lines of each flowing memo below the cursor; the
// height of the band's part on this page.
double layLines(Cursor &at, std::vector<Flow> &flows, const std::vector<qsizetype> &take, bool first)
{
    double height = 0;
    for (size_t i = 0; i < flows.size(); ++i) {
        Flow &flow = flows[i];
        const double offset = first ? flow.memo->mm.top() : 0;
        if (take[i] > 0) {
            Item part = *flow.memo;
            part.text = flow.lines.mid(flow.next, take[i]).join(QLatin1Char('\n'));
            part.mm.setHeight(take[i] * flow.lineMm());
            at.place(part, offset);
        }
        flow.next += take[i];
        height = std::max(height, offset + take[i] * flow.lineMm());
    }
    return height;
}

// The band splits: each flowing memo takes the lines that fit on the rest of
// the page and continues at the top of the next, until every line is laid.
// The other items stay on the band's first page; the band's room below its
// memos follows their last lines.
void split(Cursor &at, const std::vector<const Item *> &fixed, std::vector<Flow> &flows, double height)
{
    double below = height;
    for (const Flow &flow : flows)
        below = std::min(below, height - flow.memo->mm.bottom());
    below = std::max(0.0, below);
    bool first = true;
    for (;;) {
        std::vector<qsizetype> take = linesThatFit(at, flows, first);
        if (std::all_of(take.begin(), take.end(), [](qsizetype n) { return n == 0; })) {
            if (!at.atTop()) { // not a line fits under what stands here: start afresh
                at.newPage();
                continue;
            }
            for (size_t i = 0; i < flows.size(); ++i) // a line taller than a page still prints
                take[i] = flows[i].left() > 0 ? 1 : 0;
        }
        if (first)
            for (const Item *item : fixed)
                at.place(*item, item->mm.top());
        const double part = layLines(at, flows, take, first);
        if (!anyLinesLeft(flows)) {
            at.y = std::min(at.pageHeight, at.y + part + below);
            return;
        }
        at.newPage();
        first = false;
    }
}

} // namespace

Document::Document(const QString &name, Orientation orientation, double marginMm)
    : m_name(name), m_orientation(orientation), m_margin(marginMm)
{}

QSizeF Document::paperMm() const
{
    return m_orientation == Orientation::Portrait ? QSizeF(kA4Short, kA4Long) : QSizeF(kA4Long, kA4Short);
}

QSizeF Document::printableMm() const
{
    const QSizeF paper = paperMm();
    return {paper.width() - 2 * m_margin, paper.height() - 2 * m_margin};
}

void Document::addBand(const QString &name, double heightMm, bool maySplit)
{
    if (lookup(name) || lookupBand(name))
        fail(QStringLiteral("The printout \"%1\" already has an object named \"%2\".").arg(m_name, name));
    m_bands.push_back({name, heightMm, maySplit});
}

Item &Document::add(Item item)
{
    if (lookup(item.name) || lookupBand(item.name))
        fail(QStringLiteral("The printout \"%1\" already has an object named \"%2\".").arg(m_name, item.name));
    if (!m_bands.empty())
        item.band = m_bands.back().name;
    m_items.push_back(std::move(item));
    return m_items.back();
}

void Document::addMemo(const QString &name, const QRectF &mm, const QString &text, const MemoLook &look)
{
    Item &memo = add({.name = name, .kind = ItemKind::Memo, .mm = mm});
    memo.text = text;
    memo.memo = look;
}

void Document::addLine(const QString &name, const QRectF &mm, const LineLook &look)
{
    add({.name = name, .kind = ItemKind::Line, .mm = mm}).line = look;
}

void Document::addBox(const QString &name, const QRectF &mm, const BoxLook &look)
{
    add({.name = name, .kind = ItemKind::Box, .mm = mm}).box = look;
}

void Document::addPicture(const QString &name, const QRectF &mm, const QImage &picture)
{
    add({.name = name, .kind = ItemKind::Picture, .mm = mm}).picture = picture;
}

const Item *Document::lookup(const QString &name) const
{
    for (const Item &item : m_items)
        if (item.name == name)
            return &item;
    return nullptr;
}

const Document::Band *Document::lookupBand(const QString &name) const
{
    for (const Band &band : m_bands)
        if (band.name == name)
            return &band;
    return nullptr;
}

Item &Document::find(const QString &name) { return const_cast<Item &>(item(name)); }

const Item &Document::item(const QString &name) const
{
    if (const Item *found = lookup(name))
        return *found;
    fail(QStringLiteral("The printout \"%1\" has no object named \"%2\".").arg(m_name, name));
}

void Document::setText(const QString &name, const QString &text)
{
    Item &memo = find(name);
    if (memo.kind != ItemKind::Memo)
        fail(QStringLiteral("The object \"%1\" of the printout \"%2\" is not a memo.").arg(name, m_name));
    memo.text = text;
}

void Document::setPicture(const QString &name, const QImage &picture)
{
    Item &item = find(name);
    if (item.kind != ItemKind::Picture)
        fail(QStringLiteral("The object \"%1\" of the printout \"%2\" is not a picture.").arg(name, m_name));
    item.picture = picture;
}

void Document::setHeight(const QString &name, double mm)
{
    for (Band &band : m_bands) {
        if (band.name == name) {
            band.height = mm;
            return;
        }
    }
    find(name).mm.setHeight(mm);
}

std::vector<Page> Document::pages() const
{
    std::vector<Page> pages(1);
    layBands(pages);
    // Items outside the bands stand on every page, under the bands' items.
    for (Page &page : pages) {
        std::vector<Item> onEveryPage;
        for (const Item &item : m_items)
            if (item.band.isEmpty())
                onEveryPage.push_back(item);
        page.items.insert(page.items.begin(), onEveryPage.begin(), onEveryPage.end());
    }
    return pages;
}

void Document::layBands(std::vector<Page> &pages) const
{
    Cursor at(pages, printableMm().height());
    for (const Band &band : m_bands) {
        std::vector<const Item *> fixed;
        std::vector<Flow> flows;
        for (const Item &item : m_items) {
            if (item.band != band.name)
                continue;
            if (band.maySplit && item.kind == ItemKind::Memo && item.memo.lineMm > 0)
                flows.push_back({&item, linesOf(item.text)});
            else
                fixed.push_back(&item);
        }
        if (fitsHere(at, band.height, band.maySplit))
            layWhole(at, fixed, flows, band.height);
        else if (anyLinesLeft(flows))
            split(at, fixed, flows, band.height);
        else
            moveToNextPage(at, fixed, flows, band.height);
    }
}

} // namespace report
