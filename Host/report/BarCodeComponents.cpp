// Host/report/BarCodeComponents.cpp
#include "Host/report/BarCodeComponents.h"

#include "Host/core/Exception.h"
#include "Host/data/DataPipeline.h"
#include "Host/model/EnumProperties.h"
#include "Host/output/DrawBarCode.h"
#include "Host/report/DesignPainting_p.h"

#include <QMetaEnum>

using namespace ppBarCodeEnums;

namespace {

// The symbologies and turns read in the inspector as their common names.
const bool barCodeCaptionsRegistered = [] {
    // The lambda runs once, while the namespace-scope constant is initialized, so the inspector
    // captions are registered before any barcode property is shown.
    ppRegisterEnumCaptions(QMetaEnum::fromType<TppBarCodeType>(),
                           {{"bcCode128", QStringLiteral("Code 128")},
                            {"bcCode39", QStringLiteral("Code 39")},
                            {"bcEAN13", QStringLiteral("EAN-13")},
                            {"bcUPCA", QStringLiteral("UPC-A")},
                            {"bcInterleaved2of5", QStringLiteral("Interleaved 2 of 5")},
                            {"bcQRCode", QStringLiteral("QR Code")},
                            {"bcDataMatrix", QStringLiteral("Data Matrix")},
                            {"bcPDF417", QStringLiteral("PDF417")}});
    ppRegisterEnumCaptions(QMetaEnum::fromType<TppBarCodeRotation>(),
                           {{"ro0Degrees", QStringLiteral("0°")},
                            {"ro90Degrees", QStringLiteral("90°")},
                            {"ro180Degrees", QStringLiteral("180°")},
                            {"ro270Degrees", QStringLiteral("270°")}});
    // The value itself is never read; it exists only so the registration can run as an
    // initializer.
    return true;
}();

} // namespace

// ---- TppCustomBarCode ---------------------------------------------------------------------------

TppCustomBarCode::TppCustomBarCode(TComponent *owner) : TppComponent(owner) { }

void TppCustomBarCode::SetBarWidth(int widthMMThou)
{
    // The range is in thousandths of a millimetre, so the default of 330 is 0.33 mm and the
    // ceiling is 10 mm. A rejected width throws before the assignment and leaves the old width in
    // place.
    if (widthMMThou < 1 || widthMMThou > 10000)
        throw Exception(
            QStringLiteral("A bar width must lie between 1 and 10000 thousandths of a millimetre"));
    FBarWidth = widthMMThou;
}

QString TppCustomBarCode::SampleData(TppBarCodeType type)
{
    // Every symbology is listed. Code 128 and the two-dimensional symbologies take free text, so
    // they break out to the word returned after the switch.
    switch (type) {
    case bcEAN13:
        return QStringLiteral("400638133393");
    case bcUPCA:
        return QStringLiteral("03600029145");
    case bcInterleaved2of5:
        // Interleaved 2 of 5 encodes digits in pairs, so its sample has an even count of digits:
        // eight.
        return QStringLiteral("12345670");
    case bcCode39:
        return QStringLiteral("CODE39");
    case bcCode128:
    case bcQRCode:
    case bcDataMatrix:
    case bcPDF417:
        break;
    }
    return QStringLiteral("Vandrel");
}

std::unique_ptr<TppDrawCommand> TppCustomBarCode::CreateDrawCommand() const
{
    return std::make_unique<TppDrawBarCode>();
}

void TppCustomBarCode::PropertiesToDrawCommand(TppDrawCommand *command)
{
    TppComponent::PropertiesToDrawCommand(command);
    // The base class has already copied the common properties. A command that is not a
    // TppDrawBarCode gets only those.
    auto *barCode = qobject_cast<TppDrawBarCode *>(command);
    if (!barCode)
        return;
    barCode->SetBarCodeType(FBarCodeType);
    // Printing encodes BarCodeData, while design painting below uses DesignData instead.
    barCode->SetData(BarCodeData());
    barCode->SetPrintHumanReadable(FPrintHumanReadable);
    barCode->SetBarWidth(FBarWidth);
    barCode->SetRotation(FRotation);
}

void TppCustomBarCode::PaintDesignControl(QPainter &painter)
{
    // A throwaway command gets the same settings as a printed one, so the designer draws through
    // the same path the devices use.
    TppDrawBarCode command;
    command.SetBarCodeType(FBarCodeType);
    command.SetData(DesignData());
    command.SetPrintHumanReadable(FPrintHumanReadable);
    command.SetBarWidth(FBarWidth);
    command.SetRotation(FRotation);
    ppPaintCommandInDesign(command, *this, painter);
}

// ---- TppBarCode and TppDBBarCode ----------------------------------------------------------------

TppBarCode::TppBarCode(TComponent *owner) : TppCustomBarCode(owner)
{
    SetDefaultProp(QStringLiteral("Data"), 0);
}

QString TppBarCode::DesignData()
{
    // Typed data is shown even when it cannot be encoded, so its error appears in the designer;
    // only empty data falls back to the sample for the current type.
    return FData.isEmpty() ? SampleData(BarCodeType()) : FData;
}

TppDBBarCode::TppDBBarCode(TComponent *owner) : TppCustomBarCode(owner) { }

QString TppDBBarCode::BarCodeData()
{
    TppDataPipeline *pipeline = DataPipeline();
    // With no pipeline or no field named, the barcode encodes an empty string.
    if (!pipeline || DataField().isEmpty())
        return {};
    return pipeline->GetFieldAsString(DataField());
}
