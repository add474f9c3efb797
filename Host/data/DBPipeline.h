// Host/data/DBPipeline.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/data/DataPipeline.h"
#include "Host/data/DataSet.h"

#include <memory>

// A pipeline over the data set of a data source: its records are the data set's records in the data
// set's order, moving the pipeline moves the data set, and with AutoCreateFields its fields follow the
// data set's columns, types mapped to the report's types.
//
// Opening: with OpenDataSource, a closed data set is opened when the pipeline opens (otherwise the
// pipeline stays closed); with CloseDataSource, a data set the pipeline opened is closed with it, so
// the data is left as it was found. A data set that was open already is never closed by the pipeline.
class VANDREL_HOST_EXPORT TppDBPipeline : public TppCustomDataPipeline
{
    Q_OBJECT
    Q_PROPERTY(TDataSource *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool OpenDataSource READ OpenDataSource WRITE SetOpenDataSource)
    Q_PROPERTY(bool CloseDataSource READ CloseDataSource WRITE SetCloseDataSource)

public:
    explicit TppDBPipeline(TComponent *owner = nullptr);
    ~TppDBPipeline() override;

    // The data source whose data set the pipeline reads.
    TDataSource *DataSource() const { return FDataSource; }
    // Closes the pipeline first; the fields are rebuilt from the new source's data set when needed.
    void SetDataSource(TDataSource *dataSource);
    // The data source's data set; nullptr without one.
    TDataSet *DataSet() const;

    // Whether the pipeline opens a closed data set when a report opens the pipeline.
    bool OpenDataSource() const { return FOpenDataSource; }
    void SetOpenDataSource(bool openDataSource) { FOpenDataSource = openDataSource; }
    // Whether the pipeline closes the data set again, when it opened it, as the report closes the pipeline.
    bool CloseDataSource() const { return FCloseDataSource; }
    void SetCloseDataSource(bool closeDataSource) { FCloseDataSource = closeDataSource; }

    TppBookmark GetBookmark() override;
    // Raises when the bookmark is unknown or its record is gone.
    void GotoBookmark(TppBookmark bookmark) override;
    void FreeBookmark(TppBookmark bookmark) override;

    // Raises for an unknown field; Null without a current record or for a field the data set lacks.
    Variant GetFieldValue(const QString &fieldName) override;
    // A graphic field's bytes read as an image; a null image when they are no image.
    QImage GetFieldAsPicture(const QString &fieldName) override;
    TppDataType GetFieldDataType(const QString &fieldName) override;
    TppFieldAlignment GetFieldAlignment(const QString &fieldName) override;
    int GetFieldDisplayWidth(const QString &fieldName) override;
    int GetFieldSize(const QString &fieldName) override;
    bool GetFieldNames(QStringList &fieldNames) override;
    QString GetDataSetName() override;

    void Notification(TComponent *component, TOperation operation) override;

protected:
    bool CheckBOF() override;
    bool CheckEOF() override;
    void OpenDataSet() override;
    void CloseDataSet() override;
    void MasterKeysChanged(const QStringList &detailFieldNames, const QList<Variant> &masterValues) override;
    bool GetActive() override;
    void GotoFirstRecord() override;
    void GotoLastRecord() override;
    void TraverseBy(int count) override;
    int GetRecordCount() override;

private:
    class Link;
    friend class Link;
    struct Mark
    {
        TBookmark dataSetBookmark;
        bool beforeStart;
        bool pastEnd;
        TppRecordState state;
    };

    struct Column;
    Column *resolvedColumn(const QString &fieldName) const;
    TField *dataSetField(const QString &fieldName) const;
    void forgetDataSetFields() const;
    const TFieldDef *dataSetFieldDef(const QString &fieldName) const;
    void dataSetMovedElsewhere();
    void dataSetActiveChanged();
    void restrictDataSet(TDataSet &dataSet, const QStringList &detailFieldNames,
                         const QList<Variant> &masterValues);

    TDataSource *FDataSource = nullptr;
    std::unique_ptr<Link> FLink;
    bool FOpenDataSource = true;
    bool FCloseDataSource = true;
    bool FOpenedDataSet = false; // this pipeline opened the data set, so closing it is ours to do
    // The data set stays on its first or last record when asked to move beyond it; these remember that
    // the pipeline stands before the first or past the last record.
    bool FBeforeStart = false;
    bool FPastEnd = false;
    bool FMoving = false; // the data set moves because this pipeline moves it
    QHash<TppBookmark, Mark> FBookmarks;
    TppBookmark FLastBookmark = 0;
    // The data set's field for each name asked for (nullptr for a name it lacks), found once while the
    // data set is open: a report reads the same few fields for every record, and finding a field by
    // name compares it with the names of the data set's columns. Each also keeps the value it read last,
    // so a field that a group, a text and a total all show is read from the data set once per record.
    // Emptied whenever the data set opens, closes or is replaced, the only times its fields can change.
    std::unique_ptr<TppResolvedNames<Column>> FColumns;
};
