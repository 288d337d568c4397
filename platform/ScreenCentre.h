#pragma once

#include <QRect>

#include <functional>
#include <vector>

class QWidget;

// Which part of the screen a window is centred in: the whole screen, as the
// main window, the about box and the update window place themselves (top :=
// (screen height - height) / 2), or the work area the desktop's panels leave
// free, as every other window that is centred on the screen.
enum class ScreenPart { Whole, WorkArea };

// Moves a top-level window to the centre of that part of the primary screen,
// as it is sized now with its frame; a window larger than the part keeps to its top-left corner.
// A shown modal window is centred again each time its size changes, until
// it is hidden or the user presses a key or a mouse button in it (so also by
// CentreOnOwner): it lands at its final size.
void CentreOnScreen(QWidget* window, ScreenPart part = ScreenPart::WorkArea);

// Moves a top-level window to the centre of its owner's window (owner null:
// the window of its parent widget) when that is shown, else to the centre of
// the work area; either way it stays inside the work area, and a window
// taller than the dialog it belongs to keeps below the dialog's title bar
// where the area has room. Windows are placed by the program itself, so they open there also
// without a window manager; a window shown for the first time is placed again
// once the window manager has framed it.
void CentreOnOwner(QWidget* window, const QWidget* owner = nullptr);

// How a window placed against an edge of the screen (PlaceAtScreenEdges)
// sits along the axis no edge is given for: centred in the part of the
// screen, or where it is now.
enum class AlongEdge { Centred, Kept };

// Moves a top-level window, as it is sized now with its frame, against the
// given edges of that part of its own screen (the primary screen when it has
// none): Qt::LeftEdge | Qt::BottomEdge puts it in the bottom-left corner,
// Qt::RightEdge alone at the right edge, centred from top to bottom or, with
// AlongEdge::Kept, at the height it has now.
void PlaceAtScreenEdges(QWidget* window, Qt::Edges edges, ScreenPart part = ScreenPart::WorkArea,
                        AlongEdge along = AlongEdge::Centred);

// Places a top-level window so that its frame (the window manager's title
// bar and borders counted) covers `frame`; a window not framed yet is taken
// to get the borders of the program's framed windows.
void SetFrameGeometry(QWidget* window, const QRect& frame);

// Calls `place` once when the window manager's frame of the shown window is
// known: at once when it is, else at the first event of its native window
// after the window manager framed it (a window is framed only some time after
// it is first shown). Never where nothing frames windows.
void WhenFramed(QWidget* window, std::function<void()> place);

// The rectangle a top-level window covers: its frame under a window manager
// (one not framed yet with the borders it is expected to get), its client
// area where nothing frames windows.
QRect FrameGeometry(const QWidget* window);

// The work area of the primary screen (the whole screen less the desktop's panels).
QRect WorkArea();

// The top-left corner that puts a window of that size at the centre of `over`
// while keeping it inside `area` (a window larger than the area keeps to its
// top-left corner).
QPoint CentredInside(const QSize& size, const QRect& over, const QRect& area);

// A band as wide as `area` for a window that stays on top, placed so that it
// covers none of `keepClear`: the first of these that meets none of them: the
// preferred band, the room below the lowest rectangle, the room above the
// highest (each at least minHeight high); the preferred band when none does.
QRect BandClearOf(const QRect& area, const QRect& preferred, const std::vector<QRect>& keepClear, int minHeight);
