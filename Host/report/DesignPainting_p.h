// Host/report/DesignPainting_p.h
#pragma once

class QPainter;
class TppComponent;
class TppDrawCommand;

// Paints command as every device prints it, with its origin at the top-left of the component's own
// rectangle (in screen pixels, as designers paint components): what the designer shows is what prints.
void ppPaintCommandInDesign(TppDrawCommand &command, const TppComponent &component, QPainter &painter);
// The same for the command the component makes of itself.
void ppPaintAsPrinted(TppComponent &component, QPainter &painter);
