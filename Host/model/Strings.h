// Host/model/Strings.h
#pragma once
#include "Host/core/HostExport.h"
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// A list of strings, each with an object attached: the lists that name pipelines, fields or
// components for a picker, and the lines of a text property. Changes made between BeginUpdate and
// EndUpdate are announced once, when the last EndUpdate runs.
class VANDREL_HOST_EXPORT TStrings
{
public:
    TStrings() = default;
    TStrings(const TStrings &other);
    TStrings &operator=(const TStrings &other);
    virtual ~TStrings() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    bool isEmpty() const { return FItems.isEmpty(); }

    // Index checks raise Exception ("List index out of bounds (5)") instead of reading stray memory.
    const QString &Strings(int index) const;
    void SetStrings(int index, const QString &text);
    QObject *Objects(int index) const;
    void SetObjects(int index, QObject *object);
    const QString &operator[](int index) const { return Strings(index); }

    int Add(const QString &text, QObject *object = nullptr);
    void Insert(int index, const QString &text, QObject *object = nullptr);
    void Delete(int index);
    void Clear();
    void AddStrings(const TStrings &other);

    // Case-insensitive, as names are compared everywhere in the engine; -1 when absent.
    int IndexOf(const QString &text) const;
    int IndexOfObject(const QObject *object) const;

    // Every line followed by CR LF. Assigning splits on CR LF, LF or CR; a final line break adds no line.
    QString Text() const;
    void SetText(const QString &text);
    QStringList toStringList() const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    std::function<void(TStrings &)> OnChange;

private:
    struct Item
    {
        QString text;
        QObject *object = nullptr;
    };

    void checkIndex(int index) const;
    void changed();

    QList<Item> FItems;
    int FUpdateCount = 0;
    bool FChangedWhileUpdating = false;
};

using TStringList = TStrings;
