// Host/core/EditMask_p.h
#pragma once
#include "Host/core/HostExport.h"
#include <QString>

// Lays a string out through an edit mask such as "(000) 000-0000;0;_":
//   0 9 #   a digit (required / optional / optional digit or sign)
//   L l     a letter (required / optional)
//   A a     a letter or digit (required / optional)
//   C c     any character (required / optional)
//   > <     upper-case / lower-case what follows; <> stops changing case
//   \       the next character is a literal
//   !       accepted and ignored
//   ;0 ;1   the second section: 0 when the value holds only the entered characters (the mask's
//           literals are inserted), 1 (the default) when the value holds the literals as well
//   ;_      the third section: the character printed for a position the value does not fill
// Every other character of the mask is a literal. An empty mask returns the value unchanged.
// The result is for display: a value character that does not suit its position is shown as it is,
// and characters the mask has no room for are appended.
// A mask that cannot be read (a trailing '\', more than three sections, a second section other than
// 0 or 1, a blank section longer than one character) raises Exception with a message naming the mask.
VANDREL_HOST_EXPORT QString FormatMaskText(const QString &mask, const QString &value);
