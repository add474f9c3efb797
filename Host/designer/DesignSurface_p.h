// Host/designer/DesignSurface_p.h — what the parts of the design surface share: sizes, colours and
// how an error is shown.
#pragma once
#include <QColor>
#include <QList>
#include <QString>

class Exception;
class QWidget;
class TppComponent;

namespace ppDesignSurface {

constexpr int HandleSize = 6;
// A press and release closer than this is a click, not a drag.
constexpr int ClickSlop = 3;
// The size a component placed with a click takes.
constexpr int DefaultWidthMMThou = 30000;
constexpr int DefaultHeightMMThou = 6000;
constexpr int MinimumSizeMMThou = 500;

inline const QColor DividerColour(214, 214, 220);
inline const QColor GridColour(190, 190, 200);
inline const QColor FrameColour(170, 170, 180);
inline const QColor CaptionColour(226, 232, 242);

void showError(QWidget *parent, const Exception &error);

// The undo step of a command on the selection, named after what it changed: "Move Label1" for one
// component, "Move 3 components" for several.
QString stepName(const QString &verb, const QList<TppComponent *> &selection);

} // namespace ppDesignSurface
