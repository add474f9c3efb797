// Source/VandrelStrings.cpp
//
// The string table: the built-in texts and the translation that may replace them.
#include "Source/VandrelStrings.h"

#include <array>
#include <optional>
#include <vector>

namespace {

// Both arrays expand the one list in its order, so index i of names, of defaultTexts and of
// TQxStringId all mean the same entry.
constexpr std::array<const char *, VandrelStringCount> names = {
#define VANDREL_STRING_NAME(name, text) #name,
    VANDREL_RESOURCE_STRINGS(VANDREL_STRING_NAME)
#undef VANDREL_STRING_NAME
};

constexpr std::array<const char *, VandrelStringCount> defaultTexts = {
#define VANDREL_STRING_TEXT(name, text) text,
    VANDREL_RESOURCE_STRINGS(VANDREL_STRING_TEXT)
#undef VANDREL_STRING_TEXT
};

// Empty when no translation is installed; otherwise one slot per entry, unset where the translation
// leaves the built-in text.
std::vector<std::optional<QString>> &translation()
{
    // A function-local static is built on first use, whatever the order in which files are
    // started.
    static std::vector<std::optional<QString>> texts;
    return texts;
}

int indexOf(TQxStringId id)
{
    // Enumerators run from 0 in list order, so an id is its entry's index.
    return static_cast<int>(id);
}

} // namespace

const char *TQxResourceString::name() const
{
    return VandrelStringName(FId);
}

QString TQxResourceString::text() const
{
    return VandrelLoadStr(FId);
}

QString VandrelLoadStr(TQxStringId id)
{
    const int index = indexOf(id);
    // An id cast from an int outside the table gives an empty text instead of a read past the
    // arrays.
    if (index < 0 || index >= VandrelStringCount)
        return QString();
    const auto &translated = translation();
    // A translation that set an entry to an empty string gives that empty text, not the default.
    if (!translated.empty() && translated[index])
        return *translated[index];
    return QString::fromUtf8(defaultTexts[index]);
}

QString VandrelDefaultStr(TQxStringId id)
{
    const int index = indexOf(id);
    if (index < 0 || index >= VandrelStringCount)
        return QString();
    return QString::fromUtf8(defaultTexts[index]);
}

const char *VandrelStringName(TQxStringId id)
{
    const int index = indexOf(id);
    // An empty string means no such entry, as in VandrelFindString's false.
    if (index < 0 || index >= VandrelStringCount)
        return "";
    return names[index];
}

bool VandrelFindString(const QString &name, TQxStringId &id)
{
    // This is a linear, exact-case match, run once for each key of a translation.
    for (int i = 0; i < VandrelStringCount; ++i) {
        if (name == QLatin1String(names[i])) {
            id = static_cast<TQxStringId>(i);
            return true;
        }
    }
    return false;
}

QStringList VandrelSetTranslation(const QHash<QString, QString> &textsByName)
{
    // A fresh vector, so any call replaces the earlier translation as a whole. For example,
    // {"rsNone": "(nothing)", "rsFoo": "x"} sets only rsNone's slot and returns ["rsFoo"].
    std::vector<std::optional<QString>> texts(VandrelStringCount);
    QStringList unknown;
    for (auto it = textsByName.cbegin(); it != textsByName.cend(); ++it) {
        TQxStringId id;
        if (VandrelFindString(it.key(), id))
            texts[indexOf(id)] = it.value();
        else
            unknown.append(it.key());
    }
    // Installed only after every key has been handled.
    translation() = std::move(texts);
    // Sorted, so the result does not depend on QHash order.
    unknown.sort();
    return unknown;
}

void VandrelClearTranslation()
{
    // An empty vector is what VandrelLoadStr reads as "no translation", so every entry gives its
    // default text again.
    translation().clear();
}
