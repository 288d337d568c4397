#include "platform/BoxOwner.h"

#include "platform/ScreenCentre.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

bool IsShownWindow(const QWidget* widget, const QWidget* box)
{
    if (!widget || widget == box || !widget->isWindow() || !widget->isVisible() || widget->isMinimized())
        return false;
    // A window that shows without taking the keyboard (a wait window) is no
    // owner: it may close while the window that belongs to it is still shown.
    if (widget->testAttribute(Qt::WA_ShowWithoutActivating))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

// The program's windows, the one activated last first.
class ActivationOrder : public QObject {
public:
    std::vector<QPointer<QWidget>> windows;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow())
                Bring(widget);
        return false;
    }

    void Bring(QWidget* window)
    {
        std::erase_if(windows, [&](const QPointer<QWidget>& w) { return !w || w == window; });
        windows.insert(windows.begin(), window);
    }
};

ActivationOrder* Order()
{
    static ActivationOrder* order = nullptr;
    if (!order && qApp) {
        order = new ActivationOrder;
        order->setParent(qApp);
    }
    return order;
}

// Raises the box and hands it the keyboard focus each time it shows (a box
// centred on its owner first).
class BoxLifter : public QObject {
public:
    BoxLifter(QWidget* box, bool centre) : QObject(box), m_centre(centre) { box->installEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A message box takes its final size in its own show handling, after
        // this filter has seen the show: centred once more when it is shown.
        if (event->type() == QEvent::ShowToParent && m_centre)
            if (auto* box = qobject_cast<QWidget*>(object))
                CentreOnOwner(box);
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QWidget*>(object)) {
                if (m_centre)
                    CentreOnOwner(box); // frame counted, inside the work area
                box->raise();
                box->activateWindow();
                // Once the window manager has framed it: placed by its own frame
                // and raised again (a window not framed yet may be stacked
                // below the windows that stay on top).
                WhenFramed(box, [box, centre = m_centre] {
                    if (centre)
                        CentreOnOwner(box);
                    box->raise();
                    box->activateWindow();
                });
            }
        return false;
    }

private:
    bool m_centre;
};

constexpr const char* kLifted = "morvanBoxLifted";

void Lift(QWidget* box, bool centre)
{
    if (!box->property(kLifted).toBool()) {
        new BoxLifter(box, centre);
        box->setProperty(kLifted, true);
    }
}

// A modal window given another owner for as long as it runs, and its own
// parent back afterwards (a window that had none goes back to none; one whose
// parent went away meanwhile is left where it is).
class OwnerWhileModal {
public:
    OwnerWhileModal(QDialog* window, QWidget* owner, bool move)
        : m_window(window), m_home(window->parentWidget()), m_hadParent(window->parentWidget() != nullptr),
          m_flags(window->windowFlags()), m_moved(move)
    {
        if (m_moved)
            window->setParent(owner, m_flags);
    }
    ~OwnerWhileModal()
    {
        if (m_moved && (!m_hadParent || m_home))
            m_window->setParent(m_home, m_flags);
    }
    bool Moved() const { return m_moved; }
    Qt::WindowFlags Flags() const { return m_flags; }

private:
    QDialog* m_window;
    QPointer<QWidget> m_home;
    bool m_hadParent;
    Qt::WindowFlags m_flags;
    bool m_moved;
};

} // namespace

void HandBackActivation(QWidget* window)
{
    if (!window || !window->windowHandle() || QGuiApplication::focusWindow() != window->windowHandle())
        return;
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && owner->isVisible() && owner->windowHandle())
        owner->windowHandle()->requestActivate(); // activateWindow() takes it as active already
}

void FollowWindowActivation()
{
    if (ActivationOrder* order = Order())
        qApp->installEventFilter(order);
}

QWidget* BoxOwner(const QWidget* box)
{
    if (ActivationOrder* order = Order())
        for (const QPointer<QWidget>& window : order->windows)
            if (IsShownWindow(window, box))
                return window;
    if (QWidget* active = QApplication::activeWindow(); IsShownWindow(active, box))
        return active;
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!IsShownWindow(window, box))
            continue;
        if (window->windowFlags() & Qt::WindowStaysOnTopHint)
            return window;
        if (!shown)
            shown = window;
    }
    return shown;
}

bool AnyWindowStaysOnTop(const QWidget* box)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&](const QWidget* window) {
        return IsShownWindow(window, box) && (window->windowFlags() & Qt::WindowStaysOnTopHint);
    });
}

int ExecBox(QDialog* box, QWidget* owner)
{
    if (!owner)
        owner = BoxOwner(box);
    const QPointer<QWidget> asker = owner;
    int result = 0;
    {
        const OwnerWhileModal swap(box, owner, owner && owner != box->parentWidget() && owner != box);
        if (AnyWindowStaysOnTop(box))
            box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        Lift(box, true);
        result = box->exec();
    }
    // The keyboard goes back to the window that asked (a window manager may
    // hand it to another window), and a next box of its command opens there too.
    if (asker && asker->isVisible()) {
        if (ActivationOrder* order = Order())
            order->Bring(asker);
        asker->activateWindow();
    }
    return result;
}

int ExecWindowAbove(QDialog* window)
{
    const bool onTop = AnyWindowStaysOnTop(window);
    // A window manager keeps a window with the one it belongs to: one that
    // belongs to a window below a stay-on-top window would open behind that,
    // so while one is shown it belongs to the window the user works in.
    QWidget* const owner = onTop ? BoxOwner(window) : nullptr;
    QWidget* const parent = window->parentWidget();
    const OwnerWhileModal swap(window, owner, owner && parent && owner != parent->window());
    const bool above = onTop && !(swap.Flags() & Qt::WindowStaysOnTopHint);
    if (above)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Lift(window, false);
    const int result = window->exec();
    if (above && !swap.Moved())
        window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    return result;
}
