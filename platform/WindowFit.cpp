#include "platform/WindowFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {

// Room a window manager's title bar takes besides the caption: the window
// menu, minimise, maximise and close buttons and the borders.
constexpr int kTitleBarButtonsRoom = 150;

} // namespace

int WholeTitleWidth(const QString& title)
{
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    return QFontMetrics(titleFont).horizontalAdvance(title) * 5 / 4 + kTitleBarButtonsRoom;
}

void KeepTitleWhole(QWidget* window)
{
    if (!window)
        return;
    const int width = WholeTitleWidth(window->windowTitle());
    // A column of rows gets a strut, which its fixed or minimum size counts.
    if (auto* column = qobject_cast<QBoxLayout*>(window->layout());
        column && (column->direction() == QBoxLayout::TopToBottom || column->direction() == QBoxLayout::BottomToTop)) {
        column->addStrut(width);
        return;
    }
    // Else an explicit minimum, never narrower than the layout needs.
    window->setMinimumWidth(std::max(width, window->minimumSizeHint().width()));
    window->setMaximumWidth(std::max(width, window->maximumWidth()));
}

void KeepRoomWhenHidden(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls) {
        QSizePolicy policy = control->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        control->setSizePolicy(policy);
    }
}
