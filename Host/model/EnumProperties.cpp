// Host/model/EnumProperties.cpp — the registered enumerations and their captions, and the "ppEnums"
// class infos that name them.
#include "Host/model/EnumProperties.h"

#include <QMetaClassInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

// All process-wide enumeration state. Each function takes mutex before it reads or changes either
// hash.
struct Registry
{
    QMutex mutex;
    // By the type's own name and by its scoped name ("TppUnitType", "ppUnitEnums::TppUnitType").
    QHash<QByteArray, QMetaEnum> enumsByName;
    // By scoped name, then key.
    QHash<QByteArray, QHash<QByteArray, QString>> captions;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// For a Q_ENUM_NS type TppUnitType in namespace ppUnitEnums this gives "ppUnitEnums::TppUnitType",
// the key used for captions and the second lookup key.
QByteArray scopedName(const QMetaEnum &enumerator)
{
    return QByteArray(enumerator.scope()) + "::" + enumerator.enumName();
}

// A missing or empty caption falls back to the key itself, so registering an empty caption is the
// same as registering none.
QString captionOfKey(const QMetaEnum &enumerator, const char *key)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const QString caption = r.captions.value(scopedName(enumerator)).value(key);
    return caption.isEmpty() ? QString::fromLatin1(key) : caption;
}

} // namespace

void ppRegisterEnum(const QMetaEnum &enumerator)
{
    Q_ASSERT(enumerator.isValid());
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // Two types with the same short name share this entry, and the later registration wins it; the
    // scoped entry still tells them apart.
    r.enumsByName.insert(enumerator.enumName(), enumerator);
    r.enumsByName.insert(scopedName(enumerator), enumerator);
}

void ppUnregisterEnum(const QMetaEnum &enumerator)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.enumsByName.remove(enumerator.enumName());
    r.enumsByName.remove(scopedName(enumerator));
    r.captions.remove(scopedName(enumerator));
}

void ppRegisterEnumCaptions(const QMetaEnum &enumerator, const QHash<QByteArray, QString> &captionsByKey)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // Replaces, rather than merges with, any captions registered before for this enumeration.
    r.captions.insert(scopedName(enumerator), captionsByKey);
}

QMetaEnum ppEnumOfProperty(const QMetaObject *metaObject, const char *propertyName)
{
    if (!metaObject || !propertyName)
        return {};
    const QByteArray name(propertyName);
    // classInfo(i) counts the ancestors' class infos too, so every class of the chain is asked.
    for (int i = 0; i < metaObject->classInfoCount(); ++i) {
        const QMetaClassInfo info = metaObject->classInfo(i);
        if (qstrcmp(info.name(), "ppEnums") != 0)
            continue;
        // "Units=TppUnitType, Margin = TppMarginType" splits at commas, and both sides of each
        // pair are trimmed, so spaces around "=" and "," are allowed. A pair without "=" is
        // skipped.
        for (const QByteArray &pair : QByteArray(info.value()).split(',')) {
            const qsizetype equals = pair.indexOf('=');
            if (equals < 0 || pair.left(equals).trimmed() != name)
                continue;
            Registry &r = registry();
            QMutexLocker lock(&r.mutex);
            // Returns on the first pair that names the property, even when its type was never
            // registered; in that case the result is an invalid QMetaEnum and later class infos
            // are not tried.
            return r.enumsByName.value(pair.mid(equals + 1).trimmed());
        }
    }
    return {};
}

QString ppEnumCaption(const QMetaEnum &enumerator, int value)
{
    // valueToKey gives null for a value that has no key, and that null is what selects the number
    // instead of a caption.
    const char *key = enumerator.isValid() ? enumerator.valueToKey(value) : nullptr;
    return key ? captionOfKey(enumerator, key) : QString::number(value);
}

QStringList ppEnumCaptions(const QMetaEnum &enumerator)
{
    QStringList captions;
    for (int i = 0; i < enumerator.keyCount(); ++i)
        captions.append(captionOfKey(enumerator, enumerator.key(i)));
    return captions;
}

bool ppEnumValueOf(const QMetaEnum &enumerator, const QString &text, int &value)
{
    const QString wanted = text.trimmed();
    // Each value's caption and key are both tried before moving on to the next value, and the
    // first value that matches either one wins.
    for (int i = 0; i < enumerator.keyCount(); ++i) {
        if (wanted.compare(captionOfKey(enumerator, enumerator.key(i)), Qt::CaseInsensitive) == 0
            || wanted.compare(QLatin1String(enumerator.key(i)), Qt::CaseInsensitive) == 0) {
            value = enumerator.value(i);
            return true;
        }
    }
    return false;
}
