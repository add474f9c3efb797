// Host/report/BarCodeComponents.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/output/BarCodeSymbol.h"
#include "Host/report/ReportComponent.h"

#include <QString>

// A barcode of the component's data in one of the common symbologies, drawn as filled bars from the
// component's top-left corner, BarWidth thousandths of a millimetre per module; a linear symbol's bars
// take the component's height, less the human-readable text under them (PrintHumanReadable). Data the
// symbology cannot encode prints "ERROR: " and the reason, as text components print their errors.
class VANDREL_HOST_EXPORT TppCustomBarCode : public TppComponent
{
    Q_OBJECT
    Q_PROPERTY(ppBarCodeEnums::TppBarCodeType BarCodeType READ BarCodeType WRITE SetBarCodeType)
    Q_PROPERTY(bool PrintHumanReadable READ PrintHumanReadable WRITE SetPrintHumanReadable)
    Q_PROPERTY(int BarWidth READ BarWidth WRITE SetBarWidth)
    Q_PROPERTY(ppBarCodeEnums::TppBarCodeRotation Rotation READ Rotation WRITE SetRotation)

public:
    explicit TppCustomBarCode(TComponent *owner = nullptr);

    // The symbology the data is encoded in.
    TppBarCodeType BarCodeType() const { return FBarCodeType; }
    void SetBarCodeType(TppBarCodeType type) { FBarCodeType = type; }
    // Prints the data as text under a linear symbol's bars.
    bool PrintHumanReadable() const { return FPrintHumanReadable; }
    void SetPrintHumanReadable(bool print) { FPrintHumanReadable = print; }
    // Raises Exception for a width below 1 or above 10 millimetres.
    int BarWidth() const { return FBarWidth; }
    void SetBarWidth(int widthMMThou);
    // How far the symbol is turned clockwise on the page.
    TppBarCodeRotation Rotation() const { return FRotation; }
    void SetRotation(TppBarCodeRotation rotation) { FRotation = rotation; }

    // The data the barcode encodes now.
    virtual QString BarCodeData() = 0;
    // Data of the kind the symbology takes, for the designer to draw bars with where the real data is
    // known only while printing.
    static QString SampleData(TppBarCodeType type);

    std::unique_ptr<TppDrawCommand> CreateDrawCommand() const override;
    void PropertiesToDrawCommand(TppDrawCommand *command) override;
    void PaintDesignControl(QPainter &painter) override;
    bool HasFont() const override { return false; }

protected:
    // The data the designer draws the bars of.
    virtual QString DesignData() = 0;

private:
    TppBarCodeType FBarCodeType = ppBarCodeEnums::bcCode128;
    bool FPrintHumanReadable = true;
    int FBarWidth = 330;
    TppBarCodeRotation FRotation = ppBarCodeEnums::ro0Degrees;
};

// A barcode of fixed data, typed into Data.
class VANDREL_HOST_EXPORT TppBarCode : public TppCustomBarCode
{
    Q_OBJECT
    Q_PROPERTY(QString Data READ Data WRITE SetData)

public:
    explicit TppBarCode(TComponent *owner = nullptr);
    // The data the barcode encodes.
    QString Data() const { return FData; }
    void SetData(const QString &data) { FData = data; }
    QString BarCodeData() override { return FData; }

protected:
    // What prints, so the designer shows an error as it will print; sample data when there is none.
    QString DesignData() override;

private:
    QString FData;
};

// The barcode of a field of the current record.
class VANDREL_HOST_EXPORT TppDBBarCode : public TppCustomBarCode
{
    Q_OBJECT
    Q_PROPERTY(TppDataPipeline *DataPipeline READ DataPipeline WRITE SetDataPipeline)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    explicit TppDBBarCode(TComponent *owner = nullptr);
    bool IsDataAware() const override { return true; }
    QString BarCodeData() override;

protected:
    QString DesignData() override { return SampleData(BarCodeType()); }
};
