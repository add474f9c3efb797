// Host/report/HostComponents_Design.cpp
//
// How the host's own components look in the designer: texts in their font, colour and alignment, data
// texts by the field they print, calculations by what they calculate, shapes and lines as they print.
// Painted in screen pixels with the origin at the component's top-left corner; the designer scales for
// its zoom.
#include "Host/report/HostComponents.h"

#include "Host/core/Units.h"
#include "Host/model/EnumProperties.h"
#include "Host/output/Device.h"
#include "Host/output/DrawCommand.h"
#include "Host/report/CalcComponents.h"
#include "Host/report/DesignPainting_p.h"

#include <QMetaEnum>
#include <QPainter>

#include <memory>

using namespace ppTextEnums;

namespace {

// The system variable's kinds in the inspector read as what they print.
const bool varTypeCaptionsRegistered = [] {
    ppRegisterEnumCaptions(QMetaEnum::fromType<TppVarType>(),
                           {{"vtPageNo", QStringLiteral("Page number (N)")},
                            {"vtPageNoDesc", QStringLiteral("Page N")},
                            {"vtPageSetDesc", QStringLiteral("Page N of M")},
                            {"vtPageCount", QStringLiteral("Page count (M)")},
                            {"vtPrintDateTime", QStringLiteral("Date and time printed")},
                            {"vtDate", QStringLiteral("Date")},
                            {"vtTime", QStringLiteral("Time")},
                            {"vtDocumentName", QStringLiteral("Document name")}});
    return true;
}();

// What a calculation does, in words.
const bool calcTypeCaptionsRegistered = [] {
    ppRegisterEnumCaptions(QMetaEnum::fromType<TppCalcType>(),
                           {{"ctSum", QStringLiteral("Sum")},
                            {"ctCount", QStringLiteral("Count")},
                            {"ctMin", QStringLiteral("Minimum")},
                            {"ctMax", QStringLiteral("Maximum")},
                            {"ctAverage", QStringLiteral("Average")}});
    return true;
}();

} // namespace

void ppPaintCommandInDesign(TppDrawCommand &command, const TppComponent &component, QPainter &painter)
{
    command.SetBoundsMMThou(QRect(0, 0, component.Width(), component.Height()));
    TppPageRenderer renderer(painter, ppScreenPixelsPerInch);
    renderer.DrawCommand(command);
}

// A shape or line looks in the designer as every device draws it.
void ppPaintAsPrinted(TppComponent &component, QPainter &painter)
{
    const std::unique_ptr<TppDrawCommand> command = component.CreateDrawCommand();
    if (!command)
        return;
    component.PropertiesToDrawCommand(command.get());
    ppPaintCommandInDesign(*command, component, painter);
}

void TppCustomText::PaintDesignControl(QPainter &painter)
{
    const QRect client(0, 0, spWidth(), spHeight());
    painter.save();
    if (!Transparent())
        painter.fillRect(client, ppColorToQColor(Color()));
    painter.setFont(Font()->toQFont());
    painter.setPen(ppColorToQColor(Font()->Color()));
    int flags = WordWrap() ? Qt::TextWordWrap : 0;
    switch (TextAlignment()) {
    case taRightJustified:
        flags |= Qt::AlignRight;
        break;
    case taCentered:
        flags |= Qt::AlignHCenter;
        break;
    case taFullJustified:
        flags |= Qt::AlignJustify;
        break;
    default:
        flags |= Qt::AlignLeft;
        break;
    }
    painter.setClipRect(client);
    painter.drawText(client, flags | Qt::AlignTop, DesignText());
    painter.restore();
}

QString TppDBText::DesignText()
{
    return DataField().isEmpty() ? Name() : DataField();
}

QString TppSystemVariable::DesignText()
{
    // The caption the inspector offers ("Page N of M"), so the surface and the inspector agree.
    return ppEnumCaption(QMetaEnum::fromType<TppVarType>(), VarType());
}

QString TppDBCalc::DesignText()
{
    const QMetaEnum kinds = QMetaEnum::fromType<TppCalcType>();
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(kinds.valueToKey(CalcType())).mid(2),
                                        DataField());
}

void TppShape::PaintDesignControl(QPainter &painter)
{
    ppPaintAsPrinted(*this, painter);
}

void TppLine::PaintDesignControl(QPainter &painter)
{
    ppPaintAsPrinted(*this, painter);
}
