// Host/core/NumberPicture_p.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/core/Currency.h"
#include "Host/core/FormatSettings.h"

#include <QString>

// Writes a number through a display picture such as "#,0.00;(#,0.00);'nil'":
//   0  a digit, printed even when it is a leading or trailing zero
//   #  a digit, printed only when significant
//   .  the decimal separator (the first one in a section)
//   ,  anywhere before the decimal point: group the whole part in thousands
//   E+ E- e+ e-  scientific notation; the zeros that follow give the least number of exponent digits
//   '…' "…"  literal text; any other character is printed as it stands
//   ;  separates up to three sections: positive, negative, zero
// A missing or empty negative section prints the positive one with a leading minus; a missing or empty
// zero section prints the positive one. Values are rounded half away from zero to the decimals the
// section shows, and a value that rounds to zero prints through the zero section, without a sign.
// A section without any placeholder prints only its text. An empty picture, or an empty positive
// section, prints the value in the general form: up to 15 significant digits, no grouping, and an
// exponent ("1E15", "1.5E-7") only below 0.0001 or from 1E15 up.
// A picture that cannot be read (an unterminated quote, more than three sections, two decimal points
// in a section, an exponent without digits) raises Exception with a message naming the picture, whatever
// the value; so does a value that is not a finite number.
VANDREL_HOST_EXPORT QString FormatFloatPicture(const QString &picture, double value,
                           const TFormatSettings &settings = FormatSettings());

// The same language for currency values, rounding from the exact four decimals.
VANDREL_HOST_EXPORT QString FormatCurrencyPicture(const QString &picture, Currency value,
                              const TFormatSettings &settings = FormatSettings());

// The same language for whole numbers, with all their digits (a double would keep only 15).
VANDREL_HOST_EXPORT QString FormatIntegerPicture(const QString &picture, qint64 value,
                             const TFormatSettings &settings = FormatSettings());
