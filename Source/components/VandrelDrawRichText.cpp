// Source/components/VandrelDrawRichText.cpp
#include "Source/components/VandrelDrawRichText.h"

#include "Host/model/ClassRegistry.h"
#include "Host/output/Device.h"

#include <QPainter>

tQxDrawRichText::tQxDrawRichText(QObject *parent) : TppDrawRichText(parent) { }

bool tQxDrawRichText::Draw(TppDevice *aDevice)
{
    // By name: the printer device lives in a library of its own that the package does not need.
    const bool paintsItself
        = aDevice && (aDevice->inherits("TppPrinterDevice") || aDevice->inherits("TppScreenDevice"));
    QPainter *canvas = paintsItself ? aDevice->Canvas() : nullptr;
    if (!canvas)
        return false;
    Paint(*canvas);
    return true;
}

namespace {

int unitStartCount = 0;
using DrawRichTextClasses = TppClassList<tQxDrawRichText>;

} // namespace

void VandrelDrawRichTextInitialization()
{
    if (unitStartCount++ != 0)
        return;
    DrawRichTextClasses::Register();
}

void VandrelDrawRichTextFinalization()
{
    if (unitStartCount == 0 || --unitStartCount != 0)
        return;
    DrawRichTextClasses::UnRegister();
}
