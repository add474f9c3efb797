// Host/output/DrawBarCode.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/BarCodeSymbol.h"
#include "Host/output/DrawCommand.h"

#include <QString>

#include <optional>

class QPainter;

// A barcode drawn from its data: encoded when drawn, as bars BarWidth thousandths of a millimetre per
// module from the rectangle's top-left corner (its top-right, bottom-right or bottom-left when
// rotated), a linear symbol's bars as high as the rectangle allows. Data the symbology cannot encode
// prints "ERROR: " and the reason in place of the symbol.
class VANDREL_HOST_EXPORT TppDrawBarCode : public TppDrawCommand
{
    Q_OBJECT
    Q_PROPERTY(ppBarCodeEnums::TppBarCodeType BarCodeType READ BarCodeType WRITE SetBarCodeType)
    Q_PROPERTY(QString Data READ Data WRITE SetData)
    Q_PROPERTY(bool PrintHumanReadable READ PrintHumanReadable WRITE SetPrintHumanReadable)
    Q_PROPERTY(int BarWidth READ BarWidth WRITE SetBarWidth)
    Q_PROPERTY(ppBarCodeEnums::TppBarCodeRotation Rotation READ Rotation WRITE SetRotation)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)

public:
    explicit TppDrawBarCode(QObject *parent = nullptr);

    // The symbology Data is encoded in.
    TppBarCodeType BarCodeType() const { return FBarCodeType; }
    void SetBarCodeType(TppBarCodeType type);
    // The data the symbol encodes.
    QString Data() const { return FData; }
    void SetData(const QString &data);
    // Prints the data as text under a linear symbol's bars.
    bool PrintHumanReadable() const { return FPrintHumanReadable; }
    void SetPrintHumanReadable(bool print);
    // The width of one module (the narrowest bar) in thousandths of a millimetre; at least 1.
    int BarWidth() const { return FBarWidth; }
    void SetBarWidth(int widthMMThou);
    // How far the symbol is turned clockwise.
    TppBarCodeRotation Rotation() const { return FRotation; }
    void SetRotation(TppBarCodeRotation rotation);
    // The colour of the bars and the text.
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }

    // The symbol as the command's rectangle holds it, encoded once until a property changes.
    const TppBarCodeSymbol &Symbol() const;
    // "ERROR: " and the reason when the data cannot be encoded; empty otherwise.
    QString ErrorText() const;

    // Paints on a painter whose coordinates are thousandths of a millimetre.
    void Paint(QPainter &painter) const;

private:
    void forget() { FSymbol.reset(); }
    // The rectangle's height (its width when turned a quarter) in modules.
    double heightModules() const;

    TppBarCodeType FBarCodeType = ppBarCodeEnums::bcCode128;
    QString FData;
    bool FPrintHumanReadable = true;
    int FBarWidth = 330;
    TppBarCodeRotation FRotation = ppBarCodeEnums::ro0Degrees;
    TColor FColor = ppColors::clBlack;
    mutable std::optional<TppBarCodeSymbol> FSymbol;
    mutable QRect FSymbolBounds;
};
