/*
 * Makes toolbar icons whose picture is chosen lazily. ToolIcon wraps a name in an engine that, on
 * its first draw or query, looks the name up in the desktop theme and falls back to the program's
 * SVG resource of that name. Every later call of that engine uses the icon it chose then.
 */
#include "platform/ToolIcons.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QString>
#include <QToolBar>

#include <utility>

namespace {

QString OwnIconPath(const char* name)
{
    // A resource path: "document-open" gives ":/icons/document-open.svg".
    return QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg");
}

QIcon ChosenToolIcon(const QByteArray& name)
{
    const QIcon own(OwnIconPath(name.constData()));
    // The theme's icon is used when the theme has that name, otherwise the resource copy.
    return QIcon::fromTheme(QLatin1String(name), own);
}

// Chooses the picture the first time it is drawn or asked about, so that the
// theme's look-up and the parsing of the program's own SVG wait until a window
// that shows it is painted, instead of costing the program's start-up.
class ChosenWhenUsedEngine : public QIconEngine {
public:
    explicit ChosenWhenUsedEngine(QByteArray name) : m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Chosen().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Chosen().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The scale is passed on to the chosen icon's pixmap overload that takes one.
        return Chosen().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Chosen().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Chosen().availableSizes(mode, state);
    }
    bool isNull() override { return Chosen().isNull(); }
    QString iconName() override { return Chosen().name(); }
    QString key() const override { return QStringLiteral("ChosenWhenUsed"); }
    // A copy keeps the name and whatever was already chosen, so a clone made after first use does
    // not look up again.
    QIconEngine* clone() const override { return new ChosenWhenUsedEngine(*this); }

private:
    // Not const, because the first call of any engine method fills m_icon; m_chosen keeps a null
    // result from being looked up again.
    const QIcon& Chosen()
    {
        if (!m_chosen) {
            m_icon = ChosenToolIcon(m_name);
            m_chosen = true;
        }
        return m_icon;
    }

    QByteArray m_name;
    QIcon m_icon;
    bool m_chosen = false;
};

} // namespace

// Checks the program's resource only, not the theme.
bool HasOwnToolIcon(const char* name) { return QFile::exists(OwnIconPath(name)); }

QIcon ToolIcon(const char* name) { return QIcon(new ChosenWhenUsedEngine(QByteArray(name))); }

void SetToolBarLook(QToolBar* toolBar, QSize iconSize, Qt::ToolButtonStyle captions)
{
    toolBar->setIconSize(iconSize);
    toolBar->setToolButtonStyle(captions);
}
