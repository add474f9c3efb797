// Host/report/Shard.h
#pragma once
#include "Host/core/HostExport.h"

#include <QString>
#include <QtGlobal>

class Variant;

// One of Count disjoint shares of a print, chosen by a group's values (TppReport::SetGroupFilter): a
// value belongs to share Index (from 1) when the 64-bit FNV-1a hash of its key text, as UTF-8, is
// Index - 1 modulo Count. The hash has no seed and the key text no locale, so Count processes or
// machines that each print one share of the same data print every value exactly once.
struct VANDREL_HOST_EXPORT TppShard
{
    int Index = 1; // which share, from 1
    int Count = 1; // how many shares the print is split into

    // Whether value's group prints in this share.
    bool Holds(const Variant &value) const;

    // The value's text as every machine writes it: numbers in C notation (15 significant digits, so
    // 3.0 reads as 3, the same as the integer), dates as ISO 8601, booleans True and False, null empty.
    static QString KeyText(const Variant &value);
    // The 64-bit FNV-1a hash of keyText as UTF-8.
    static quint64 KeyHash(const QString &keyText);
};
