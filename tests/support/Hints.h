#pragma once
// Checks a window's status line against a table, as a person sees it: the
// pointer moves over each control named in the table and the line then shows
// the control's sentence, an empty text (over the background), or keeps what
// it showed before (keepsLine).
//
//     expectHints(&w, w.panInfo, {{"btnSalva", "Salva la scheda corrente."},
//                                 {"shpInfo", ""},
//                                 {"txtNome", keepsLine}});

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

struct HintCase {
    const char *control;
    std::optional<QString> text; // empty: the line keeps its text
};
inline constexpr std::nullopt_t keepsLine = std::nullopt;

namespace hints_detail {

// True when the pointer at `p` (in the control's coordinates) is over the
// control itself or one of its unnamed inner parts (a list's viewport), not
// over another control lying on it.
inline bool ownsPoint(QWidget *window, QWidget *control, QPoint p)
{
    if (!control->rect().contains(p))
        return false;
    QWidget *hit = window->childAt(control->mapTo(window, p));
    if (!hit)
        return control == window;
    while (hit != control && (hit->objectName().isEmpty() || hit->objectName().startsWith(QLatin1String("qt_")))
           && hit->parentWidget())
        hit = hit->parentWidget();
    return hit == control;
}

// A point of the control where it, and the point beside it, are its own:
// the middle when it is free, else the first such point from the bottom
// right corner (backgrounds are mostly covered near their top left).
inline std::optional<QPoint> freePoint(QWidget *window, QWidget *control)
{
    const auto free = [&](QPoint p) {
        return ownsPoint(window, control, p) && ownsPoint(window, control, p + QPoint(1, 1));
    };
    if (free(control->rect().center()))
        return control->rect().center();
    for (int y = control->height() - 3; y >= 0; y -= 2) {
        for (int x = control->width() - 3; x >= 0; x -= 2) {
            if (free(QPoint(x, y)))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

} // namespace hints_detail

// `window` must be shown. Each control is found by its objectName.
inline void expectHints(QWidget *window, QLabel *status, const std::vector<HintCase> &cases)
{
    const QString before = QStringLiteral("(testo di prima)");
    for (const HintCase &c : cases) {
        auto *control = window->objectName() == QLatin1String(c.control)
                            ? window
                            : window->findChild<QWidget *>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr) << "no control named " << c.control;
        const std::optional<QPoint> at = hints_detail::freePoint(window, control);
        ASSERT_TRUE(at.has_value()) << c.control << " is covered by other controls everywhere";
        status->setText(before);
        QTest::mouseMove(control, *at);
        QTest::mouseMove(control, *at + QPoint(1, 1));
        EXPECT_EQ(status->text(), c.text.value_or(before)) << "pointer over " << c.control;
    }
}
