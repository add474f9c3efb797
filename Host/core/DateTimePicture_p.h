// Host/core/DateTimePicture_p.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/core/DateTime.h"
#include "Host/core/FormatSettings.h"

#include <QString>

// Writes a date-time through a display picture such as "dddd, mmmm d, yyyy" or "hh:nn am/pm".
// Letters are read without regard to case:
//   c        short date, then the long time when the time of day is not midnight
//   d dd     day of month, without / with a leading zero; ddd dddd short / long day name;
//            ddddd the short date picture; dddddd the long date picture
//   m mm     month, without / with a leading zero (minutes when it follows h or hh with only
//            literals between); mmm mmmm short / long month name
//   y yy     two-digit year; yyy yyyy four-digit year
//   h hh n nn s ss  hour, minute, second without / with a leading zero
//   z zzz    milliseconds without / with leading zeros to three digits (zz as zzz)
//   t tt     the short / long time picture
//   am/pm a/p ampm  12-hour clock; am/pm and a/p keep the case they are written in, ampm prints the
//            locale's AM and PM strings
//   /  :     the locale's date and time separators
//   '…' "…"  literal text; any other character is printed as it stands
// A run longer than a token's longest form reads as that form ("hhh" is "hh", "ddddddd" is "dddddd").
// An empty picture reads as "c". Inside a locale picture, letters naming a locale picture print as they
// stand.
// An unterminated quote, or a picture that would write more than 65,536 characters, raises Exception
// with a message naming the picture; a value outside the years 1 to 9999 raises the Exception of
// DecodeDateTime.
VANDREL_HOST_EXPORT QString FormatDateTimePicture(const QString &picture, TDateTime value,
                              const TFormatSettings &settings = FormatSettings());
