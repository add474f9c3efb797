// installer/TForm1.cpp
#include "installer/TForm1.h"

#include "Host/core/Version.h"

#include <QLinearGradient>
#include <QPainter>

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vandrel Components Installer"));
    // A starting size only: main fills the available screen unless --no-backdrop is given.
    resize(1024, 768);
}

void TForm1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The gradient runs from dark blue at the top to a lighter blue at the bottom over the current
    // height, so it stretches with the window.
    QLinearGradient backdrop(0, 0, 0, height());
    backdrop.setColorAt(0, QColor(0x12, 0x35, 0x5b));
    backdrop.setColorAt(1, QColor(0x2a, 0x7f, 0x9e));
    painter.fillRect(rect(), backdrop);

    // The product's name, raised: a dark copy below and right of the light one.
    QFont title(QStringLiteral("Liberation Sans"));
    title.setBold(true);
    // The title is a tenth of the height but never below 27 px: at 768 px high that is 76 px.
    title.setPixelSize(qMax(27, height() / 10));
    painter.setFont(title);
    // The baseline sits one font height below the 40 px margin, so the text's top lands near y =
    // 40.
    const QPoint at(40, 40 + title.pixelSize());
    painter.setPen(QColor(0, 0, 0, 140));
    // The shadow is drawn first, 3 px down and right, so the white text is painted over it.
    painter.drawText(at + QPoint(3, 3), QStringLiteral("Vandrel"));
    painter.setPen(Qt::white);
    painter.drawText(at, QStringLiteral("Vandrel"));

    QFont line = font();
    line.setPixelSize(18);
    painter.setFont(line);
    painter.setPen(QColor(0xd7, 0xe9, 0xf2));
    const int lineHeight = 28;
    // The lines start 40 px below the title's baseline and move down 28 px each.
    int y = at.y() + 40;
    for (const QString &text :
         {QStringLiteral("Report components for the Vandrel report engine"),
          QStringLiteral("Version %1").arg(QLatin1String(ppHostVersion)),
          QStringLiteral("For the Vandrel report engine %1").arg(QLatin1String(ppHostVersion))}) {
        painter.drawText(QPoint(44, y), text);
        y += lineHeight;
    }
    line.setPixelSize(12);
    painter.setFont(line);
    painter.drawText(
        QRect(0, height() - 36, width(), 24), Qt::AlignCenter,
        QStringLiteral("Copyright (c) 2026 The Vandrel authors. Vandrel is free software under the "
                       "MIT licence."));
}
