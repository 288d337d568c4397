/*
 * Draws a looping file-copy animation of a sheet moving in an arc between two folders. A timer
 * steps m_frame once every kFrameMs and repaints, and paintEvent turns the current frame into the
 * sheet's position; Play and Stop only start and stop that timer.
 */
#include "platform/FileCopyAnimation.h"

#include <QPainter>
#include <QTimer>

namespace {

constexpr int kFrameMs = 60;

void DrawFolder(QPainter& p, const QRectF& r)
{
    p.setPen(QColor(150, 110, 20));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(QRectF(r.left(), r.top() + 6, r.width(), r.height() - 6));
    p.drawRect(QRectF(r.left(), r.top(), r.width() * 0.4, 6));
}

} // namespace

FileCopyAnimation::FileCopyAnimation(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setMinimumSize(272, 60);
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Wraps after the last frame, so the sheet returns to the left folder and the flight
        // repeats.
        m_frame = (m_frame + 1) % kFrames;
        update();
    });
}

void FileCopyAnimation::Play()
{
    // Each Play starts the flight again from the left folder.
    m_frame = 0;
    m_timer->start();
}

void FileCopyAnimation::Stop() { m_timer->stop(); }

bool FileCopyAnimation::Playing() const { return m_timer->isActive(); }

void FileCopyAnimation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width(), h = height();
    const QRectF from(16, h - 40, 44, 32), to(w - 60, h - 40, 44, 32);
    DrawFolder(p, from);
    DrawFolder(p, to);
    // The sheet follows an arc from the left folder to the right one.
    const qreal t = qreal(m_frame) / (kFrames - 1);
    const qreal x = from.center().x() + t * (to.center().x() - from.center().x());
    // The height is a parabola in t: y is h - 44 at both ends (t = 0 and t = 1) and reaches its
    // top of 8 at t = 0.5, whatever the widget's height.
    const qreal y = h - 44 - 4 * (h - 52) * t * (1 - t);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    const QRectF sheet(x - 9, y - 12, 18, 24);
    p.drawRect(sheet);
    for (int line = 1; line <= 3; ++line)
        p.drawLine(QPointF(sheet.left() + 3, sheet.top() + 5 * line), QPointF(sheet.right() - 3, sheet.top() + 5 * line));
}
