// Source/VandrelUtility_Forms.cpp
//
// Placing editors and dialogs where the user's attention is: beside the mouse cursor.
#include "Source/VandrelUtility.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int gapBesideCursorPixels = 20;
constexpr int gapAboveBottomPixels = 5;
constexpr int firstVisiblePixel = 1;

// The desktop's usable area on the cursor's screen; the whole screen when the system reports none.
QRect workAreaAt(const QScreen &screen)
{
    const QRect available = screen.availableGeometry();
    return available.isValid() ? available : QRect(QPoint(0, 0), screen.size());
}

} // namespace

QPoint qxFormPositionNearCursor(QPoint cursor, QSize formSize, QRect workArea)
{
    // The work area's right and bottom are the first pixels outside it.
    const int workRight = workArea.x() + workArea.width();
    const int workBottom = workArea.y() + workArea.height();

    int x = cursor.x();
    if (x + formSize.width() + gapBesideCursorPixels > workRight)
        x -= formSize.width() + gapBesideCursorPixels;
    else
        x += gapBesideCursorPixels;

    int y = cursor.y();
    if (y + formSize.height() + gapAboveBottomPixels > workBottom)
        y = workBottom - gapAboveBottomPixels - formSize.height();
    else
        y -= gapAboveBottomPixels;

    // Kept on the cursor's own work area: a form that does not fit right of a cursor near the left edge
    // of a second screen would otherwise open on the first one. A form larger than the area keeps its
    // top-left corner visible.
    x = std::max(std::min(x, workRight - formSize.width()), workArea.x() + firstVisiblePixel);
    y = std::max(y, workArea.y() + firstVisiblePixel);
    return {x, y};
}

void PositionFormNearCursor(QWidget *form)
{
    if (!form)
        return;
    const QPoint cursor = QCursor::pos();
    const QScreen *screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return; // no display to measure: the form stays where it is
    const QRect workArea = workAreaAt(*screen);
    // A form larger than the work area is made to fit it, frame included: a window reaching past the
    // screen's edge hides its buttons.
    const QSize frame = form->frameGeometry().size() - form->size();
    const QSize room = workArea.size() - frame - QSize(firstVisiblePixel, firstVisiblePixel);
    if (form->width() > room.width() || form->height() > room.height())
        form->resize(form->size().boundedTo(room));
    // The frame counts, as the whole window has to fit; move() places the frame and keeps the size.
    form->move(qxFormPositionNearCursor(cursor, form->frameGeometry().size(), workArea));
}
