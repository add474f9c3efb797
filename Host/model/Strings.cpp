// Host/model/Strings.cpp
//
// The string list with attached objects.
#include "Host/model/Strings.h"

#include "Host/core/Exception.h"

TStrings::TStrings(const TStrings &other) : FItems(other.FItems) { }

// The list is replaced even when the strings are equal, and OnChange fires; assigning a list to
// itself changes nothing and announces nothing.
TStrings &TStrings::operator=(const TStrings &other)
{
    if (this != &other) {
        FItems = other.FItems;
        changed();
    }
    return *this;
}

void TStrings::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Only announces a change. Inside BeginUpdate/EndUpdate it just remembers that one happened, so
// EndUpdate can announce a whole run once; with no OnChange set it does nothing.
void TStrings::changed()
{
    if (FUpdateCount > 0) {
        FChangedWhileUpdating = true;
        return;
    }
    if (OnChange)
        OnChange(*this);
}

const QString &TStrings::Strings(int index) const
{
    checkIndex(index);
    return FItems[index].text;
}

void TStrings::SetStrings(int index, const QString &text)
{
    checkIndex(index);
    FItems[index].text = text;
    changed();
}

QObject *TStrings::Objects(int index) const
{
    checkIndex(index);
    return FItems[index].object;
}

void TStrings::SetObjects(int index, QObject *object)
{
    checkIndex(index);
    FItems[index].object = object;
    changed();
}

int TStrings::Add(const QString &text, QObject *object)
{
    FItems.append(Item {text, object});
    changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const QString &text, QObject *object)
{
    // Unlike the other index checks, this one accepts index == Count, which appends, so checkIndex
    // cannot be used here.
    if (index < 0 || index > Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    FItems.insert(index, Item {text, object});
    changed();
}

void TStrings::Delete(int index)
{
    checkIndex(index);
    FItems.removeAt(index);
    changed();
}

void TStrings::Clear()
{
    // Clearing a list that is already empty is not a change and is not announced.
    if (FItems.isEmpty())
        return;
    FItems.clear();
    changed();
}

void TStrings::AddStrings(const TStrings &other)
{
    BeginUpdate();
    for (const Item &item : other.FItems)
        Add(item.text, item.object);
    EndUpdate();
}

// Returns the first match, so among duplicates that differ only in case, the earliest wins.
int TStrings::IndexOf(const QString &text) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FItems[i].text.compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const QObject *object) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FItems[i].object == object)
            return i;
    }
    return -1;
}

QString TStrings::Text() const
{
    QString text;
    for (const Item &item : FItems) {
        text += item.text;
        text += QLatin1String("\r\n");
    }
    return text;
}

void TStrings::SetText(const QString &text)
{
    // Clear and every Add announce nothing until the EndUpdate below, so OnChange sees one change.
    // For example, "a\r\nb\n" gives "a" and "b": "a" ends at the CR, the LF after it is skipped,
    // so start moves to 3; "b" ends at the LF, start becomes 5, which is the length, and the loop
    // stops. Empty text leaves the list empty. "a\n\nb" gives "a", "" and "b".
    BeginUpdate();
    Clear();
    qsizetype start = 0;
    const qsizetype length = text.size();
    while (start < length) {
        qsizetype end = start;
        while (end < length && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        Add(text.mid(start, end - start));
        // A CR directly followed by an LF is one line break. A lone CR or LF is a break on its
        // own.
        if (end < length && text[end] == QLatin1Char('\r') && end + 1 < length
            && text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    EndUpdate();
}

QStringList TStrings::toStringList() const
{
    QStringList list;
    list.reserve(Count());
    for (const Item &item : FItems)
        list.append(item.text);
    return list;
}

void TStrings::BeginUpdate()
{
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below zero.
    if (FUpdateCount == 0)
        return;
    // The flag is cleared before announcing, so an OnChange handler that changes the list again is
    // announced at once rather than held back.
    if (--FUpdateCount == 0 && FChangedWhileUpdating) {
        FChangedWhileUpdating = false;
        changed();
    }
}
