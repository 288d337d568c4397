#include "platform/ScreenCentre.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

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

// Whether windows get a window manager's frame at all: the offscreen and
// the minimal platforms report borders of their own though nothing frames
// their windows, so there a window is placed by its client area, as before.
bool FramedByWindowManager()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// The window manager's borders of a shown window, as its native window has
// them now (the widget's own copy is updated only on its next move); none
// where no window manager frames windows, or while it is still framing the
// window: until the window manager has said how wide its borders are, the
// platform measures them from the frame window, which it makes 1 x 1 pixel
// at first and sizes around the window only afterwards, and borders taken
// then are less than nothing on the right and at the bottom (a window
// placed by them opened with its corner at the centre of its owner).
QMargins Borders(const QWidget* window)
{
    if (!FramedByWindowManager())
        return {};
    const QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible())
        return {};
    const QMargins b = handle->frameMargins();
    // Taken from a frame the window manager has not sized around the window
    // yet, they may also be more than the frame will have: the sides of a
    // frame are alike, and its bottom edge is no higher than its top with the
    // title bar (a box placed by such borders opened up to 200 px left of its
    // place, and was not placed again).
    const bool plausible = b.left() >= 0 && b.top() >= 0 && b.right() == b.left() && b.bottom() >= 0 &&
                           b.bottom() <= b.top();
    return plausible ? b : QMargins();
}

bool HasFrame(const QWidget* window) { return !Borders(window).isNull(); }

// The window manager's borders of a window; one not framed yet is taken to
// get those of a framed window of the program (its owner first). None
// without a window manager.
QMargins ExpectedBorders(const QWidget* window, const QWidget* owner = nullptr)
{
    if (HasFrame(window))
        return Borders(window);
    if (owner && owner->isVisible() && HasFrame(owner))
        return Borders(owner);
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && other->isWindow() && HasFrame(other))
            return Borders(other);
    return {};
}

QSize FramedSize(const QWidget* window, const QWidget* owner = nullptr)
{
    const QMargins b = ExpectedBorders(window, owner);
    return window->size() + QSize(b.left() + b.right(), b.top() + b.bottom());
}

// Places the client area of a window where a window manager frames it.
// Qt sends a client rectangle only when it differs from the one it holds,
// which is not always where the window is: a window whose native window was
// made again for a change of its flags may still be placed by its frame's
// corner, and the window manager may have put it elsewhere and not said so
// yet; a rectangle one pixel off first makes Qt send the one wanted, and
// with the client area's own corner as the reference point.
void PlaceClientArea(QWidget* window, const QRect& client)
{
    if (window->windowHandle() && window->geometry() == client)
        window->setGeometry(client.translated(1, 0));
    window->setGeometry(client);
}

// Moves the window's frame to `corner`: its client area goes inside the
// borders it has, or is expected to get. The widget's own move would place
// it by its own copy of the borders, which may be one taken while the window
// manager was still framing the window.
void MoveFrameTo(QWidget* window, const QPoint& corner, const QWidget* owner = nullptr)
{
    if (!FramedByWindowManager()) {
        window->move(corner);
        return;
    }
    const QMargins b = ExpectedBorders(window, owner);
    PlaceClientArea(window, QRect(corner + QPoint(b.left(), b.top()), window->size()));
}

void ApplyFrameGeometry(QWidget* window, const QRect& frame)
{
    if (!FramedByWindowManager()) {
        window->setGeometry(frame);
        return;
    }
    PlaceClientArea(window, frame.marginsRemoved(ExpectedBorders(window)));
}

// Calls its function once, at the first event of the native window after
// which the window manager's frame is known, and ends itself.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, std::function<void()> place)
        : QObject(window), m_window(window), m_place(std::move(place))
    {
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) && HasFrame(m_window)) {
            watched->removeEventFilter(this);
            const std::function<void()> place = std::move(m_place);
            deleteLater();
            place();
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_place;
};

// Places a shown window again each time its size changes, until it is
// hidden or the user presses a key or a mouse button in it: a window takes
// its final size only after it was placed (a message box in its own show
// handling, a chooser once it has read its folder, a dialog whose layout
// settles once it is shown), and a window manager may first hand a window
// the size it had when it was mapped, which its layout then corrects. From
// the user's first key or click on, its size and its place are the user's,
// as they are once it is maximised.
class PlacementKeeper : public QObject {
public:
    PlacementKeeper(QWidget* window, std::function<void()> place)
        : QObject(window), m_window(window), m_place(std::move(place))
    {
        window->installEventFilter(this);
        qApp->installEventFilter(this);
    }

    void SetPlace(std::function<void()> place) { m_place = std::move(place); }
    bool Ended() const { return m_ended; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_ended)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            if (watched == m_window && m_window->isVisible() && !m_placing) {
                if (SizedByState()) {
                    End();
                    break;
                }
                m_placing = true;
                const std::function<void()> place = m_place;
                place();
                m_placing = false;
            }
            break;
        case QEvent::Hide:
            if (watched == m_window)
                End();
            break;
        case QEvent::WindowStateChange:
            if (watched == m_window && SizedByState())
                End();
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == m_window)
                End();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Maximised, full screen or minimised: its size is no longer its own.
    bool SizedByState() const
    {
        return m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
    }

    void End()
    {
        m_ended = true;
        deleteLater();
    }

    QWidget* m_window;
    std::function<void()> m_place;
    bool m_placing = false;
    bool m_ended = false;
};

// Keeps a shown modal window (a box, a chooser, a dialog the user answers)
// placed by `place` while it opens (PlacementKeeper); the user moves and
// sizes the windows he works beside as he likes from the start.
void KeepPlaced(QWidget* window, std::function<void()> place)
{
    if (!window->isVisible() || !window->isModal())
        return;
    for (QObject* child : window->children())
        if (auto* keeper = dynamic_cast<PlacementKeeper*>(child); keeper && !keeper->Ended()) {
            keeper->SetPlace(std::move(place));
            return;
        }
    new PlacementKeeper(window, std::move(place));
}

} // namespace

void WhenFramed(QWidget* window, std::function<void()> place)
{
    if (!window || !place || !FramedByWindowManager())
        return;
    if (HasFrame(window)) {
        place();
        return;
    }
    if (window->windowHandle())
        new FrameWatch(window, std::move(place));
}

void SetFrameGeometry(QWidget* window, const QRect& frame)
{
    if (window)
        ApplyFrameGeometry(window, frame);
}

QRect FrameGeometry(const QWidget* window)
{
    if (!window)
        return {};
    return window->geometry().marginsAdded(ExpectedBorders(window));
}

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
    MoveFrameTo(window, CentredInside(FramedSize(window), area, area));
    KeepPlaced(window, [window, part] { CentreOnScreen(window, part); });
    // A window shown for the first time was centred by the borders it is
    // expected to get: once the window manager has framed it, by its own.
    if (window->isVisible() && !HasFrame(window))
        WhenFramed(window, [window, part] { CentreOnScreen(window, part); });
}

void CentreOnOwner(QWidget* window, const QWidget* owner)
{
    const QRect area = WorkArea();
    if (!window || area.isEmpty())
        return;
    if (!owner && window->parentWidget())
        owner = window->parentWidget()->window();
    const bool overOwner = owner && owner->isVisible();
    const QSize size = FramedSize(window, owner);
    QPoint corner = CentredInside(
        size, overOwner ? (FramedByWindowManager() ? FrameGeometry(owner) : owner->frameGeometry()) : area, area);
    // A window taller than the dialog it belongs to (a list the dialog offers)
    // leaves the dialog's title bar in sight, where the work area has room
    // below it.
    if (overOwner && qobject_cast<const QDialog*>(owner))
        corner.setY(std::max(corner.y(), std::min(owner->geometry().top(), area.top() + area.height() - size.height())));
    MoveFrameTo(window, corner, owner);
    KeepPlaced(window, [window, guarded = QPointer<const QWidget>(owner)] { CentreOnOwner(window, guarded); });
    // A window shown for the first time was placed by the borders it is
    // expected to get: once the window manager has framed it, by its own.
    if (window->isVisible() && !HasFrame(window))
        WhenFramed(window, [window, guarded = QPointer<const QWidget>(owner)] { CentreOnOwner(window, guarded); });
}

void PlaceAtScreenEdges(QWidget* window, Qt::Edges edges, ScreenPart part, AlongEdge along)
{
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    const QRect area = part == ScreenPart::Whole ? screen->geometry() : screen->availableGeometry();
    const QRect frame =
        FramedByWindowManager() ? window->geometry().marginsAdded(ExpectedBorders(window)) : window->frameGeometry();
    // One axis: against its low or its high edge, else centred or kept.
    const auto place = [along](bool low, bool high, int start, int length, int size, int now) {
        if (low)
            return start;
        if (high)
            return start + length - size;
        return along == AlongEdge::Kept ? now : start + (length - size) / 2;
    };
    MoveFrameTo(window,
                {place(edges & Qt::LeftEdge, edges & Qt::RightEdge, area.x(), area.width(), frame.width(), frame.x()),
                 place(edges & Qt::TopEdge, edges & Qt::BottomEdge, area.y(), area.height(), frame.height(), frame.y())});
}

QRect BandClearOf(const QRect& area, const QRect& preferred, const std::vector<QRect>& keepClear, int minHeight)
{
    std::vector<QRect> rects;
    for (const QRect& r : keepClear)
        if (r.isValid() && r.intersects(area))
            rects.push_back(r);
    if (!MeetsAny(preferred, rects))
        return preferred;
    // Below the lowest panel, else above the highest one; never simply at
    // the top of the screen, where it would cover the title bars, menus and
    // toolbars of the windows under it.
    const int height = std::max(minHeight, preferred.height());
    const int areaBottom = area.top() + area.height();
    std::vector<QRect> candidates;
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
