// Host/output/BarCodeSymbol.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The enumerations of barcodes, registered with Qt's meta-object system so that templates and designers read
// and show them by name.
namespace ppBarCodeEnums {
Q_NAMESPACE_EXPORT(VANDREL_HOST_EXPORT)
// The symbologies a barcode can encode its data in.
enum TppBarCodeType {
    bcCode128,
    bcCode39,
    bcEAN13,
    bcUPCA,
    bcInterleaved2of5,
    bcQRCode,
    bcDataMatrix,
    bcPDF417,
};
Q_ENUM_NS(TppBarCodeType)
// Clockwise, as the symbol reads on the page.
enum TppBarCodeRotation { ro0Degrees, ro90Degrees, ro180Degrees, ro270Degrees };
Q_ENUM_NS(TppBarCodeRotation)
} // namespace ppBarCodeEnums
using ppBarCodeEnums::TppBarCodeRotation;
using ppBarCodeEnums::TppBarCodeType;

// A symbol encoded by libzint, as filled rectangles and texts measured in modules (one module is the
// narrowest bar, or one cell of a matrix symbol) from the symbol's top-left corner. Data the symbology
// cannot encode gives no bars and zint's reason in Error.
struct VANDREL_HOST_EXPORT TppBarCodeSymbol
{
    // A human-readable text of the symbol, as the symbology places it.
    struct Text
    {
        QPointF baseline; // where the text's baseline crosses its horizontal anchor
        double fontSize = 0; // in modules
        int alignment = 0; // 0 centred on the anchor, 1 starting at it, 2 ending at it
        // The text itself.
        QString text;
    };

    // Why the data could not be encoded; empty when it could.
    QString Error;
    // The filled rectangles of the symbol, in modules from its top-left corner.
    QList<QRectF> Bars;
    // The human-readable texts, when asked for.
    QList<Text> Texts;
    // The whole symbol's size in modules.
    QSizeF Size;

    // Whether the data was encoded.
    bool IsValid() const { return Error.isEmpty(); }

    // Encodes data. A linear symbology's bars are heightModules high (matrix symbols keep their own
    // proportions); humanReadable adds the data as text under a linear symbol.
    static TppBarCodeSymbol Encode(TppBarCodeType type, const QString &data, bool humanReadable,
                                   double heightModules);
    // Whether the symbology is a row of bars, whose height is the component's to choose.
    static bool IsLinear(TppBarCodeType type);
};
