// Source/components/VandrelDrawRichText.h
//
// The draw command of the rich text components: one page's portion of the formatted text, carried to
// every device and kept in archives by class name.
#pragma once
#include "Host/output/DrawCommand.h"
#include "Source/VandrelExport.h"

// The component set's rich text draw command, the one its rich text components place on pages and
// archives keep by class name.
class VANDREL_RT_EXPORT tQxDrawRichText : public TppDrawRichText
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit tQxDrawRichText(QObject *parent = nullptr);

    // Draws itself on a printer or screen device; any other device draws the command the way it draws
    // every rich text, which looks the same.
    bool Draw(TppDevice *aDevice) override;
};

// Registers tQxDrawRichText with the class registry, so archives holding it can be read, and takes it
// back; each runs once however often it is called.
VANDREL_RT_EXPORT void VandrelDrawRichTextInitialization();
VANDREL_RT_EXPORT void VandrelDrawRichTextFinalization();
