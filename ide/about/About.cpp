#include "ide/about/About.h"

#include "ide/about/HomePage.h"
#include "ide/main/Main.h"
#include "link/OwnVersion.h"
#include "platform/ScreenCentre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TAboutBox* AboutBox = nullptr;

namespace {

// The maker's mark beside the title: a controller board, drawn here rather
// than looked up in the desktop's icon theme, which would keep the splash off
// the screen while the theme and the image readers load.
QPixmap BoardPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;
    p.setPen(Qt::NoPen);
    // The board and the chip on it.
    p.setBrush(QColor(0x1F, 0x6B, 0x3A));
    p.drawRoundedRect(QRectF(1 * unit, 1 * unit, 14 * unit, 14 * unit), 2 * unit, 2 * unit);
    // The chip's pins, four to a side, then the chip over their inner ends.
    p.setBrush(QColor(0xC8, 0xA0, 0x3C));
    for (int i = 0; i < 4; ++i) {
        const qreal at = (4.875 + 1.75 * i) * unit;
        p.drawRect(QRectF(at, 3 * unit, unit, 2 * unit));
        p.drawRect(QRectF(at, 11 * unit, unit, 2 * unit));
        p.drawRect(QRectF(3 * unit, at, 2 * unit, unit));
        p.drawRect(QRectF(11 * unit, at, 2 * unit, unit));
    }
    p.setBrush(QColor(0x22, 0x22, 0x2A));
    p.drawRoundedRect(QRectF(4.5 * unit, 4.5 * unit, 7 * unit, 7 * unit), 0.6 * unit, 0.6 * unit);
    p.setBrush(QColor(0x55, 0x55, 0x60));
    p.drawEllipse(QRectF(5.4 * unit, 5.4 * unit, 1.2 * unit, 1.2 * unit));
    return picture;
}

} // namespace

QString AboutVersionLine(const QString& fileVersion, bool experimental)
{
    const int dot = fileVersion.lastIndexOf(QLatin1Char('.'));
    const QString version = dot < 0 ? fileVersion : fileVersion.left(dot);
    const QString build = dot < 0 ? QString() : fileVersion.mid(dot + 1);
    return (experimental ? QStringLiteral("Experimental: ") : QStringLiteral("Release: ")) + version +
           QStringLiteral("  (Build: ") + build + QLatin1Char(')');
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(BoardPicture(64));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);

    // Plain text in a large bold font: a rich-text label would lay out a text
    // document before the splash can paint.
    auto* title = new QLabel(QStringLiteral("MORVAN"), this);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* label1 = new QLabel(QStringLiteral("Integrated Development Environment"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    // Plain text: the "&" shows as itself.
    auto* label2 = new QLabel(QStringLiteral("for KXR, ZDT, QMZ, XOL00 & YZK Boards"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setTextFormat(Qt::PlainText);
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(Image2, 0, Qt::AlignHCenter);
    for (QLabel* l : {title, label1, label2, Label5}) {
        l->setAlignment(Qt::AlignHCenter);
        layout->addWidget(l);
    }
    // White, in a 2-pixel border (paintEvent), without a style sheet, which
    // would load the style-sheet machinery before the splash can paint.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    adjustSize();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TAboutBox::Timeout);

    CentreOnScreen(this, ScreenPart::Whole);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    Visualize();
    QDialog::showEvent(event);
}

void TAboutBox::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    constexpr int kBorder = 2;
    const QColor border(0x44, 0x44, 0x55);
    QPainter p(this);
    p.fillRect(0, 0, width(), kBorder, border);
    p.fillRect(0, height() - kBorder, width(), kBorder, border);
    p.fillRect(0, 0, kBorder, height(), border);
    p.fillRect(width() - kBorder, 0, kBorder, height(), border);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease)
        OpenHomePage();
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::Visualize()
{
    const bool experimental = OwnVersionIsExperimental();
    Label5->setText(AboutVersionLine(OwnVersionText(), experimental));
    QPalette colours = Label5->palette();
    colours.setColor(QPalette::WindowText, experimental ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0x00, 0x80));
    Label5->setPalette(colours);
    Timer1->start();
}

void TAboutBox::Timeout()
{
    Timer1->stop();
    done(QDialog::Accepted);
    hide();
    if (Form1)
        Form1->show();
}
