// Host/model/LengthProperties.cpp — reads the "ppLengths" class infos of a class and its ancestors.
#include "Host/model/LengthProperties.h"

#include <QByteArray>
#include <QMetaClassInfo>

bool ppIsLengthProperty(const QMetaObject *metaObject, const char *propertyName)
{
    if (!metaObject || !propertyName)
        return false;
    const QByteArray name(propertyName);
    // classInfo(i) counts the ancestors' class infos too, so every class of the chain is asked.
    for (int i = 0; i < metaObject->classInfoCount(); ++i) {
        const QMetaClassInfo info = metaObject->classInfo(i);
        if (qstrcmp(info.name(), "ppLengths") != 0)
            continue;
        for (const QByteArray &listed : QByteArray(info.value()).split(','))
            if (listed.trimmed() == name)
                return true;
    }
    return false;
}
