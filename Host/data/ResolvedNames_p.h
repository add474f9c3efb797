// Host/data/ResolvedNames_p.h
#pragma once
#include <QHash>
#include <QString>

// What names were resolved to, remembered by the name's characters rather than by its text. A report
// asks for the same few fields by the same strings on every record (a component's field name, shared
// by each copy of it), and telling those strings apart by where their characters lie costs nothing,
// where hashing or comparing the text costs as much as the look-up it saves.
//
// Each entry keeps a copy of its string: the characters then stay where they are, unchanged (a string
// that shares them copies them before any change), so no other text can be found at that place while
// the entry lives. A string met for the first time is simply resolved the long way and remembered;
// the memo starts over when full, so strings built anew for every call cannot make it grow.
template<typename T> class TppResolvedNames
{
public:
    // What this string was resolved to; nullptr when it was not, or not lately.
    const T *find(const QString &name) const
    {
        const auto entry = FEntries.constFind(name.constData());
        if (entry == FEntries.constEnd() || entry->name.size() != name.size())
            return nullptr;
        return &entry->value;
    }

    T *find(const QString &name)
    {
        const auto entry = FEntries.find(name.constData());
        if (entry == FEntries.end() || entry->name.size() != name.size())
            return nullptr;
        return &entry->value;
    }

    // The remembered value, valid until the next remember or clear.
    T *remember(const QString &name, const T &value)
    {
        if (FEntries.size() >= MaxEntries)
            FEntries.clear();
        return &FEntries.insert(name.constData(), Entry {name, value})->value;
    }

    void clear() { FEntries.clear(); }

private:
    static constexpr qsizetype MaxEntries = 64;
    struct Entry
    {
        QString name;
        T value;
    };
    QHash<const QChar *, Entry> FEntries;
};
