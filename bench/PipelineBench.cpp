// bench/PipelineBench.cpp
//
// Records per second through a database pipeline over SQLite: 10,000 rows, 8 fields read per row; as
// stored, and sorted by columns the rows are not stored in the order of.
#include "Host/data/DBPipeline.h"
#include "Host/data/DataModule.h"
#include "Host/data/DataSet.h"
#include "Host/data/SqlDataSet.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int rowCount = 10000;
const char *const fieldNames[] = {"Id", "Customer", "City", "Amount", "Placed", "Quantity", "Ratio", "Note"};

// One database file for the whole run, filled once.
const QString &databasePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("bench.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            db.setDatabaseName(file);
            db.open();
            QSqlQuery q(db);
            q.exec("CREATE TABLE Orders (Id INTEGER, Customer VARCHAR(30), City VARCHAR(20), Amount MONEY, "
                   "Placed DATE, Quantity INTEGER, Ratio REAL, Note TEXT)");
            db.transaction();
            q.prepare("INSERT INTO Orders VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            for (int i = 0; i < rowCount; ++i) {
                q.addBindValue(i);
                q.addBindValue(QStringLiteral("Customer number %1").arg(i % 500));
                q.addBindValue(QStringLiteral("City %1").arg(i % 40));
                q.addBindValue(i * 1.25);
                q.addBindValue(QStringLiteral("2026-%1-%2")
                                   .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                                   .arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
                q.addBindValue(i % 17);
                q.addBindValue(i / 3.0);
                q.addBindValue(QStringLiteral("note"));
                q.exec();
            }
            db.commit();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        return file;
    }();
    return path;
}

struct OrdersPipeline
{
    TDataModule module;
    TSqlDatabase *database = new TSqlDatabase(&module);
    TSqlTable *table = new TSqlTable(&module);
    TDataSource *source = new TDataSource(&module);
    TppDBPipeline *pipeline = new TppDBPipeline(&module);

    OrdersPipeline()
    {
        database->SetDatabaseName(databasePath());
        table->SetDatabase(database);
        table->SetTableName(QStringLiteral("Orders"));
        source->SetDataSet(table);
        pipeline->SetDataSource(source);
    }
};

qint64 readAllRecords(TppDBPipeline &pipeline)
{
    qint64 records = 0;
    for (pipeline.First(); !pipeline.Eof(); pipeline.Next()) {
        for (const char *field : fieldNames)
            benchmark::DoNotOptimize(pipeline.GetFieldValue(QLatin1String(field)));
        ++records;
    }
    return records;
}

// Walking an open pipeline: what a report does for each record.
void WalkOpenPipeline(benchmark::State &state)
{
    OrdersPipeline orders;
    orders.pipeline->Open();
    qint64 records = 0;
    for (auto _ : state)
        records += readAllRecords(*orders.pipeline);
    state.SetItemsProcessed(records);
}
BENCHMARK(WalkOpenPipeline)->Unit(benchmark::kMillisecond);

// Opens, walks and closes the orders in the table's order, as many times as the benchmark asks.
void openWalkClose(benchmark::State &state, const QString &order)
{
    OrdersPipeline orders;
    orders.table->SetIndexFieldNames(order);
    qint64 records = 0;
    for (auto _ : state) {
        orders.pipeline->Open();
        records += readAllRecords(*orders.pipeline);
        orders.pipeline->Close();
    }
    state.SetItemsProcessed(records);
}

// Opening (reading the table from SQLite), walking and closing.
void OpenWalkClose(benchmark::State &state)
{
    openWalkClose(state, QString());
}
BENCHMARK(OpenWalkClose)->Unit(benchmark::kMillisecond);

const QString sortOrder = QStringLiteral("City;Customer;Id");

// A table opened sorted: its rows come from the database in the view's order and are read forward.
void OpenSortedWalkClose(benchmark::State &state)
{
    openWalkClose(state, sortOrder);
}
BENCHMARK(OpenSortedWalkClose)->Unit(benchmark::kMillisecond);

// The same order given while the table is open: the view sorts the rows as stored and visits them in
// its order.
void OpenSortInViewWalkClose(benchmark::State &state)
{
    OrdersPipeline orders;
    qint64 records = 0;
    for (auto _ : state) {
        orders.pipeline->Open();
        orders.table->SetIndexFieldNames(sortOrder);
        records += readAllRecords(*orders.pipeline);
        orders.table->SetIndexFieldNames(QString());
        orders.pipeline->Close();
    }
    state.SetItemsProcessed(records);
}
BENCHMARK(OpenSortInViewWalkClose)->Unit(benchmark::kMillisecond);

} // namespace
