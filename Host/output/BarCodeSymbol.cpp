// Host/output/BarCodeSymbol.cpp
//
// Encoding through libzint's vector output: the symbol comes back as rectangles (and texts), which
// every device draws as filled paths, so a barcode is sharp in a PDF at any zoom.
#include "Host/output/BarCodeSymbol.h"

#include <zint.h>

#include <algorithm>
#include <memory>

using namespace ppBarCodeEnums;

namespace {

int zintSymbology(TppBarCodeType type)
{
    switch (type) {
    case bcCode128:
        return BARCODE_CODE128;
    case bcCode39:
        return BARCODE_CODE39;
    case bcEAN13:
        return BARCODE_EANX;
    case bcUPCA:
        return BARCODE_UPCA;
    case bcInterleaved2of5:
        return BARCODE_C25INTER;
    case bcQRCode:
        return BARCODE_QRCODE;
    case bcDataMatrix:
        return BARCODE_DATAMATRIX;
    case bcPDF417:
        return BARCODE_PDF417;
    }
    return BARCODE_CODE128;
}

struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

bool TppBarCodeSymbol::IsLinear(TppBarCodeType type)
{
    return type != bcQRCode && type != bcDataMatrix && type != bcPDF417;
}

TppBarCodeSymbol TppBarCodeSymbol::Encode(TppBarCodeType type, const QString &data, bool humanReadable,
                                          double heightModules)
{
    TppBarCodeSymbol result;
    if (data.isEmpty())
        return result; // nothing to print, as an empty text prints nothing
    const QByteArray utf8 = data.toUtf8();
    const bool fitsHeight = IsLinear(type) && heightModules >= 2;
    // The bars' height leaves room for the text under them: a first encoding says how much that is.
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol;
    float barHeight = fitsHeight ? static_cast<float>(heightModules) : 0.0f;
    for (int attempt = 0; attempt < 2; ++attempt) {
        symbol.reset(ZBarcode_Create());
        if (!symbol) {
            result.Error = QStringLiteral("Out of memory");
            return result;
        }
        symbol->symbology = zintSymbology(type);
        symbol->input_mode = UNICODE_MODE;
        symbol->show_hrt = humanReadable ? 1 : 0;
        // zint's vector units are half a module at scale 1: at 0.5 one unit is one module.
        symbol->scale = 0.5f;
        if (fitsHeight)
            symbol->height = barHeight;
        // Square Data Matrix symbols, as most readers expect, rather than zint's smallest rectangle.
        if (type == bcDataMatrix)
            symbol->option_3 = DM_SQUARE;
        const int error = ZBarcode_Encode_and_Buffer_Vector(
            symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), 0);
        if (error >= ZINT_ERROR) {
            result.Error = QString::fromUtf8(symbol->errtxt);
            if (result.Error.isEmpty())
                result.Error = QStringLiteral("The data cannot be encoded");
            return result;
        }
        if (!symbol->vector) {
            result.Error = QStringLiteral("The symbol has no vector form");
            return result;
        }
        const float over = symbol->vector->height - static_cast<float>(heightModules);
        if (!fitsHeight || over <= 0.01f)
            break;
        barHeight = std::max(1.0f, barHeight - over);
    }
    const zint_vector *vector = symbol->vector;
    result.Size = QSizeF(vector->width, vector->height);
    for (const zint_vector_rect *rect = vector->rectangles; rect; rect = rect->next) {
        // Colour -1 is the foreground; matrix symbols mark their light modules white, which the
        // paper already is.
        if (rect->colour == -1 || rect->colour == 7)
            result.Bars.append(QRectF(rect->x, rect->y, rect->width, rect->height));
    }
    for (const zint_vector_string *string = vector->strings; string; string = string->next) {
        Text text;
        text.baseline = QPointF(string->x, string->y);
        text.fontSize = string->fsize;
        text.alignment = string->halign;
        text.text = QString::fromUtf8(reinterpret_cast<const char *>(string->text), string->length);
        result.Texts.append(text);
    }
    return result;
}
