// Samples/qxaHyperlinkHover.cpp
#include "Samples/qxaHyperlinkHover.h"

#include <QEvent>
#include <QLabel>

void TqxaHyperlinkHover::Watch(QLabel *label)
{
    // From here on, eventFilter sees the label's Enter and Leave events, and the pointing cursor
    // shows that the label can be clicked.
    label->installEventFilter(this);
    label->setCursor(Qt::PointingHandCursor);
}

void TqxaHyperlinkHover::Release(QLabel *label)
{
    label->removeEventFilter(this);
    label->unsetCursor();
    // Without this, a label released while under the mouse would keep its blue, underlined look.
    showHovered(label, false);
}

bool TqxaHyperlinkHover::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *label = qobject_cast<QLabel *>(watched)) {
        if (event->type() == QEvent::Enter)
            showHovered(label, true);
        else if (event->type() == QEvent::Leave)
            showHovered(label, false);
    }
    // Returning the base result lets every event, Enter and Leave included, still reach the label.
    return QObject::eventFilter(watched, event);
}

void TqxaHyperlinkHover::showHovered(QLabel *label, bool hovered)
{
    // The font and palette are copied, changed in one property and set back, so the label's other
    // settings stay as they were.
    QFont font = label->font();
    font.setUnderline(hovered);
    label->setFont(font);
    QPalette palette = label->palette();
    // Leaving, the label takes the text colour of its form.
    const QColor plain = label->window()->palette().color(QPalette::WindowText);
    palette.setColor(QPalette::WindowText, hovered ? QColor(Qt::blue) : plain);
    label->setPalette(palette);
}
