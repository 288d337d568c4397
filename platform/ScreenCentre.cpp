#include "platform/ScreenCentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QRect ScreenArea(ScreenPart part)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return part == ScreenPart::Whole ? screen->geometry() : screen->availableGeometry();
}

bool MeetsAny(const QRect& band, const std::vector<QRect>& rects)
{
    return std::any_of(rects.begin(), rects.end(), [&](const QRect& r) { return band.intersects(r); });
}

} // namespace

QRect WorkArea() { return ScreenArea(ScreenPart::WorkArea); }

QPoint CentredInside(const QSize& size, const QRect& over, const QRect& area)
{
    const int left = over.x() + (over.width() - size.width()) / 2;
    const int top = over.y() + (over.height() - size.height()) / 2;
    return {std::max(area.left(), std::min(left, area.left() + area.width() - size.width())),
            std::max(area.top(), std::min(top, area.top() + area.height() - size.height()))};
}

void CentreOnScreen(QWidget* window, ScreenPart part)
{
    const QRect area = ScreenArea(part);
    if (!window || area.isEmpty())
        return;
    window->move(CentredInside(window->size(), area, area));
}

void CentreOnOwner(QWidget* window, const QWidget* owner)
{
    const QRect area = WorkArea();
    if (!window || area.isEmpty())
        return;
    if (!owner && window->parentWidget())
        owner = window->parentWidget()->window();
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : area;
    window->move(CentredInside(window->size(), over, area));
}

QRect BandClearOf(const QRect& area, const QRect& preferred, const std::vector<QRect>& keepClear, int minHeight)
{
    std::vector<QRect> rects;
    for (const QRect& r : keepClear)
        if (r.isValid() && r.intersects(area))
            rects.push_back(r);
    if (!MeetsAny(preferred, rects))
        return preferred;
    const int height = std::max(minHeight, preferred.height());
    const int areaBottom = area.top() + area.height();
    std::vector<QRect> candidates{QRect(area.left(), area.top(), area.width(), height)};
    int lowest = area.top();
    int highest = areaBottom;
    for (const QRect& r : rects) {
        lowest = std::max(lowest, r.top() + r.height());
        highest = std::min(highest, r.top());
    }
    if (areaBottom - lowest >= minHeight)
        candidates.emplace_back(area.left(), lowest, area.width(), std::min(height, areaBottom - lowest));
    if (highest - area.top() >= minHeight) {
        const int h = std::min(height, highest - area.top());
        candidates.emplace_back(area.left(), highest - h, area.width(), h);
    }
    for (const QRect& band : candidates)
        if (!MeetsAny(band, rects))
            return band;
    return preferred;
}
