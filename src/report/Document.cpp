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

} // namespace

const Item *Page::find(const QString &name) const
{
    for (const Item &item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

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

double Document::bandHeight(const QString &name) const
{
    if (const Band *band = lookupBand(name))
        return band->height;
    fail(QStringLiteral("The printout \"%1\" has no band named \"%2\".").arg(m_name, name));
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

void Document::setVisible(const QString &name, bool visible) { find(name).visible = visible; }

std::vector<Page> Document::pages() const
{
    std::vector<Page> pages(1);
    layBands(pages);
    // Items outside the bands stand on every page, under the bands' items.
    for (Page &page : pages) {
        std::vector<Item> onEveryPage;
        for (const Item &item : m_items)
            if (item.band.isEmpty() && item.visible)
                onEveryPage.push_back(item);
        page.items.insert(page.items.begin(), onEveryPage.begin(), onEveryPage.end());
    }
    return pages;
}

void Document::layBands(std::vector<Page> &pages) const
{
    const double pageHeight = printableMm().height();
    double y = 0;
    const auto newPage = [&] {
        pages.emplace_back();
        y = 0;
    };
    const auto place = [&](const Item &item, double top, double offset) {
        Item placed = item;
        placed.mm.moveTop(top + offset);
        pages.back().items.push_back(placed);
    };

    for (const Band &band : m_bands) {
        std::vector<const Item *> fixed;
        struct Flow {
            const Item *memo;
            QStringList lines;
            qsizetype next = 0;
        };
        std::vector<Flow> flows;
        for (const Item &item : m_items) {
            if (item.band != band.name || !item.visible)
                continue;
            if (band.maySplit && item.kind == ItemKind::Memo && item.memo.lineMm > 0)
                flows.push_back({&item, linesOf(item.text)});
            else
                fixed.push_back(&item);
        }

        if (band.height <= pageHeight - y + kEps || (!band.maySplit && y < kEps)) {
            for (const Item *item : fixed)
                place(*item, y, item->mm.top());
            for (const Flow &flow : flows)
                place(*flow.memo, y, flow.memo->mm.top());
            y += band.height;
            continue;
        }
        if (!band.maySplit) {
            newPage();
            for (const Item *item : fixed)
                place(*item, y, item->mm.top());
            y = std::min(pageHeight, band.height);
            continue;
        }

        // The band splits: each flowing memo takes the lines that fit on the
        // rest of the page and continues at the top of the next.
        double trailing = band.height;
        for (const Flow &flow : flows)
            trailing = std::min(trailing, band.height - flow.memo->mm.bottom());
        trailing = std::max(0.0, trailing);
        bool first = true;
        for (;;) {
            std::vector<qsizetype> take(flows.size(), 0);
            bool anyLeft = false;
            bool anyTaken = false;
            for (size_t i = 0; i < flows.size(); ++i) {
                const Flow &flow = flows[i];
                const qsizetype left = flow.lines.size() - flow.next;
                const double offset = first ? flow.memo->mm.top() : 0;
                const auto fit =
                    static_cast<qsizetype>(std::floor((pageHeight - y - offset) / flow.memo->memo.lineMm + kEps));
                take[i] = std::clamp<qsizetype>(fit, 0, left);
                anyLeft = anyLeft || left > 0;
                anyTaken = anyTaken || take[i] > 0;
            }
            if (anyLeft && !anyTaken) {
                if (y > kEps) {
                    newPage();
                    continue;
                }
                for (size_t i = 0; i < flows.size(); ++i) // a line taller than a page still prints
                    take[i] = flows[i].next < flows[i].lines.size() ? 1 : 0;
            }
            if (first)
                for (const Item *item : fixed)
                    place(*item, y, item->mm.top());
            double partHeight = 0;
            bool done = true;
            for (size_t i = 0; i < flows.size(); ++i) {
                Flow &flow = flows[i];
                const double offset = first ? flow.memo->mm.top() : 0;
                if (take[i] > 0) {
                    Item part = *flow.memo;
                    part.text = flow.lines.mid(flow.next, take[i]).join(QLatin1Char('\n'));
                    part.mm.setHeight(take[i] * flow.memo->memo.lineMm);
                    place(part, y, offset);
                }
                flow.next += take[i];
                partHeight = std::max(partHeight, offset + take[i] * flow.memo->memo.lineMm);
                done = done && flow.next >= flow.lines.size();
            }
            if (done) {
                y = std::min(pageHeight, y + partHeight + trailing);
                break;
            }
            newPage();
            first = false;
        }
    }
}

} // namespace report
