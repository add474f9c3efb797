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
    // Copies the strings with their objects; OnChange and the update count are not copied.
    TStrings(const TStrings &other);
    // Takes the strings with their objects of other, and announces the change.
    TStrings &operator=(const TStrings &other);
    virtual ~TStrings() = default;

    // How many strings the list holds.
    int Count() const { return static_cast<int>(FItems.size()); }
    // Whether the list holds no string.
    bool isEmpty() const { return FItems.isEmpty(); }

    // Index checks raise Exception ("List index out of bounds (5)") instead of reading stray memory.
    const QString &Strings(int index) const;
    void SetStrings(int index, const QString &text);
    // The object attached to the string at index; nullptr when none is.
    QObject *Objects(int index) const;
    void SetObjects(int index, QObject *object);
    // The string at index, as Strings gives it.
    const QString &operator[](int index) const { return Strings(index); }

    // Appends text with object attached and returns its index.
    int Add(const QString &text, QObject *object = nullptr);
    // Puts text with object attached before the string at index (at the end when index is Count).
    void Insert(int index, const QString &text, QObject *object = nullptr);
    // Removes the string at index.
    void Delete(int index);
    // Removes every string.
    void Clear();
    // Appends every string of other with its object, announced as one change.
    void AddStrings(const TStrings &other);

    // Case-insensitive, as names are compared everywhere in the engine; -1 when absent.
    int IndexOf(const QString &text) const;
    // The index of the first string object is attached to; -1 when none.
    int IndexOfObject(const QObject *object) const;

    // Every line followed by CR LF. Assigning splits on CR LF, LF or CR; a final line break adds no line.
    QString Text() const;
    void SetText(const QString &text);
    // The strings without their objects.
    QStringList toStringList() const;

    // Changes until the matching EndUpdate are announced once, at the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    // How many BeginUpdate calls await their EndUpdate.
    int UpdateCount() const { return FUpdateCount; }

    // Called after each change, or once after a run of changes between BeginUpdate and EndUpdate.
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
