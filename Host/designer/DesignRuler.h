// Host/designer/DesignRuler.h
#pragma once
#include <QWidget>

class TppDesignSurface;

// A ruler beside the design surface in the report's unit (inches, or millimetres for every other
// unit): across the page's printable width, or down each band from its own top. It follows the
// surface's zoom and the scrolling of the view the surface sits in.
class TppDesignRuler : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Thickness = 22;

    TppDesignRuler(Qt::Orientation orientation, TppDesignSurface *surface, QWidget *parent = nullptr);

    // How far the surface is scrolled along the ruler, in pixels.
    void SetOffset(int pixels);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintScale(QPainter &painter, int to, int origin);

    Qt::Orientation FOrientation;
    TppDesignSurface *FSurface;
    int FOffset = 0;
};
