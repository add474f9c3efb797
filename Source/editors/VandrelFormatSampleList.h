// Source/editors/VandrelFormatSampleList.h
//
// The list of display formats the pickers and the data editors offer for a field: each entry shows a
// sample of what the format prints on the left and the format itself from the middle, and clicking an
// entry chooses its format.
#pragma once
#include "Host/core/DataType.h"
#include "Source/VandrelExport.h"

#include <QListWidget>

class VANDREL_RT_EXPORT TVandrelFormatSampleList : public QListWidget
{
    Q_OBJECT

public:
    explicit TVandrelFormatSampleList(QWidget *parent = nullptr);

    // Replaces the entries with the formats offered for component's data of dataType.
    void Fill(QObject *component, TppDataType dataType);
    QStringList Entries() const;

    // What an entry shows and stands for: the sample before the separator character (none when the
    // entry has no separator) and the format after it (at most 255 characters), or the whole entry.
    static QString SampleOf(const QString &entry);
    static QString FormatOf(const QString &entry);

    // What the entry at row shows on its left: its sample, or for a bare format what the format makes
    // of a value of the list's type (a negative number, a date and time with every part).
    QString ShownSample(int row) const;

    // The fixed height of every entry: 16 pixels, or the font's line when it is taller.
    int ItemHeight() const;

Q_SIGNALS:
    // The user clicked an entry (or moved to it with the keys): its format.
    void FormatChosen(const QString &format);

protected:
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void chooseCurrent();

    // Set while the current entry changes without the user choosing it (a refill, the focus arriving).
    bool FFilling = false;
};
