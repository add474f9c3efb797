// Host/data/ItemModelPipeline.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/data/DataPipeline.h"
#include "Host/data/RowCursor.h"

#include <QAbstractItemModel>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <memory>

// A pipeline over any Qt item model, so that an application prints the data it already shows: the
// model's columns are the fields, its top-level rows the records (the children of a tree's rows are not
// visited), and each value is the model's data for the Role, converted as Variant::fromQVariant does.
//
// Fields. A field is named by the column's horizontal header (Qt::DisplayRole, blanks trimmed); a column
// without one, or with only the section number a model gives by default, is "Column1", "Column2" ... by
// its position. A name already taken (ignoring case, as pipelines find fields) gets the first free
// number appended: "Name", "Name2". A field's type is that of the first value in its column that is
// not null: text is dtString, whole numbers dtInteger (dtLargeInt from 64 bits), floating numbers
// dtDouble, bool dtBoolean, QDate dtDate, QTime dtTime, QDateTime dtDateTime and QByteArray dtBLOB;
// a column holding no value is dtString. A value of any other type that Qt can write as text prints as
// that text; one it cannot write prints as nothing.
//
// Changes. The pipeline reads every row of the model (fetching what a lazy model such as QSqlQueryModel
// has not fetched yet) when it opens, and the print runs on that copy: a model changed, reset or freed
// while a report prints does not change the print. While the pipeline is closed the fields follow the
// model's columns and headers at once, and its rows and values are read again the next time it opens.
class VANDREL_HOST_EXPORT TppItemModelPipeline : public TppCustomDataPipeline
{
    Q_OBJECT
    Q_PROPERTY(int Role READ Role WRITE SetRole)

public:
    explicit TppItemModelPipeline(TComponent *owner = nullptr);
    ~TppItemModelPipeline() override;

    // The model is the application's: the pipeline never frees it, and forgets it when it is freed.
    // Raises while the pipeline is open (a report is printing from it).
    QAbstractItemModel *Model() const { return FModel; }
    void SetModel(QAbstractItemModel *model);

    // The item data role the values are read with; Qt::DisplayRole until another is given.
    int Role() const { return FRole; }
    void SetRole(int role);

    TppBookmark GetBookmark() override;
    void GotoBookmark(TppBookmark bookmark) override;
    void FreeBookmark(TppBookmark bookmark) override;

    // Raises for an unknown field; Null without a current record.
    Variant GetFieldValue(const QString &fieldName) override;
    // A BLOB field's bytes read as an image; a null image when they are no image.
    QImage GetFieldAsPicture(const QString &fieldName) override;
    TppDataType GetFieldDataType(const QString &fieldName) override;
    TppFieldAlignment GetFieldAlignment(const QString &fieldName) override;
    bool GetFieldNames(QStringList &fieldNames) override;

protected:
    bool CheckBOF() override;
    bool CheckEOF() override;
    void OpenDataSet() override;
    void CloseDataSet() override;
    void GotoFirstRecord() override { FCursor.setRow(0); }
    void GotoLastRecord() override;
    void TraverseBy(int count) override;
    int GetRecordCount() override;

private:
    struct Column
    {
        QString name;
        TppDataType dataType = dtString;
    };
    struct Snapshot;

    const QList<Column> &columns();
    int columnIndex(const QString &fieldName);
    void connectModel();
    void modelColumnsChanged();
    void followModelColumns();

    QPointer<QAbstractItemModel> FModel;
    QList<QMetaObject::Connection> FConnections;
    int FRole;
    // The columns of the model as it is now, found again after the model changes.
    QList<Column> FColumns;
    bool FColumnsKnown = false;
    // The rows read when the pipeline opened; nullptr while closed.
    std::unique_ptr<Snapshot> FSnapshot;
    TppRowCursor<TppRecordState> FCursor;
};
