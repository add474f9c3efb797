// bench/PdfFloor.cpp
//
// The yardsticks for printing speed: the listing of ListingReport.h printed without our engine, by the
// best bare-Qt program (bench/floor/QtFloor.cpp) and by a PDF writer by hand in the manner of C
// (bench/floor/DirectFloor.cpp) — the same rows, texts, places, pages and "Page N of M" as
// `vandrel print` prints from the listing's module. It also writes the listing's database and module,
// so every side reads the same file.
//
//   bench_pdf_floor make N DATABASE MODULE [ORDER]
//                                             write N records to DATABASE and the module reading it;
//                                             ORDER (City;Customer;Id) is the table's IndexFieldNames,
//                                             to time a sorted view against the rows read as stored
//   bench_pdf_floor qt DATABASE OUT.pdf [ORDER]      the listing through QPdfWriter, at its best
//   bench_pdf_floor direct DATABASE OUT.pdf [ORDER]  the listing written by hand: the limit
#include "ListingReport.h"
#include "bench/floor/DirectFloor.h"
#include "bench/floor/ListingFloor.h"
#include "bench/floor/QtFloor.h"

#include "Host/data/DBPipeline.h"
#include "Host/data/DataModule.h"
#include "Host/data/SqlDataSet.h"
#include "Host/report/HostUnits.h"
#include "Host/template/Template.h"
#include "Host/text/PlainText.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

namespace {

using namespace listing_bench;

// ---- make ------------------------------------------------------------------------------------------

bool writeDatabase(int records, const QString &path)
{
    QFile::remove(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor-write"));
    db.setDatabaseName(path);
    if (!db.open())
        return false;
    QSqlQuery query(db);
    query.exec(QStringLiteral("CREATE TABLE Orders (Id INTEGER PRIMARY KEY, Customer VARCHAR(40), "
                              "City VARCHAR(40), Amount MONEY, Placed DATE)"));
    db.transaction();
    query.prepare(QStringLiteral("INSERT INTO Orders VALUES (?, ?, ?, ?, ?)"));
    const QDate epoch(1899, 12, 30);
    for (int record = 0; record < records; ++record) {
        query.addBindValue(record + 1);
        query.addBindValue(fieldValue(QStringLiteral("Customer"), record).toString());
        query.addBindValue(fieldValue(QStringLiteral("City"), record).toString());
        query.addBindValue((125000 + 731LL * record) / 10000.0);
        query.addBindValue(epoch.addDays(46000 + record % 365).toString(Qt::ISODate));
        if (!query.exec())
            return false;
    }
    return db.commit();
}

void writeModule(const QString &databasePath, const QString &modulePath, const QString &order)
{
    TDataModule module;
    module.SetName(QStringLiteral("ListingModule"));
    auto *database = new TSqlDatabase(&module);
    database->SetName(QStringLiteral("Database"));
    database->SetDatabaseName(QFileInfo(databasePath).fileName());
    auto *table = new TSqlTable(&module);
    table->SetName(QStringLiteral("OrderTable"));
    table->SetDatabase(database);
    table->SetTableName(QStringLiteral("Orders"));
    table->SetIndexFieldNames(order);
    auto *source = new TDataSource(&module);
    source->SetName(QStringLiteral("OrderSource"));
    source->SetDataSet(table);
    auto *pipeline = new TppDBPipeline(&module);
    pipeline->SetName(QStringLiteral("Orders"));
    pipeline->SetDataSource(source);
    auto *report = new TppReport(&module);
    report->SetName(QStringLiteral("Listing"));
    buildListingReport(report, pipeline);
    // A template refers to components by name: name each one after its class.
    int number = 0;
    for (TComponent *component : report->findChildren<TComponent *>()) {
        if (component->Name().isEmpty())
            component->SetName(component->ClassName().mid(3) + QString::number(++number));
    }
    ppSaveComponentToFile(&module, modulePath);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 5 && argc <= 6 && std::string(argv[1]) == "make") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        const QStringList arguments = application.arguments();
        ppHostStartUnits();
        if (!writeDatabase(arguments[2].toInt(), arguments[3])) {
            std::fprintf(stderr, "ERROR: cannot write %s\n", qPrintable(arguments[3]));
            return 1;
        }
        writeModule(arguments[3], arguments[4], arguments.value(5));
        ppHostEndUnits();
        return 0;
    }
    if (argc >= 4 && argc <= 5 && std::string(argv[1]) == "direct") {
        const std::string orderBy = listing_floor::orderByOf(argc == 5 ? argv[4] : "");
        const int pages = listing_floor::printDirect(argv[2], orderBy, argv[3]);
        if (pages < 0) {
            std::fprintf(stderr, "ERROR: cannot print %s to %s\n", argv[2], argv[3]);
            return 1;
        }
        std::printf("%d pages\n", pages);
        return 0;
    }
    if (argc >= 4 && argc <= 5 && std::string(argv[1]) == "qt") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        const std::string orderBy = listing_floor::orderByOf(argc == 5 ? argv[4] : "");
        const int pages = listing_floor::printWithQt(argv[2], orderBy, QString::fromLocal8Bit(argv[3]));
        if (pages < 0) {
            std::fprintf(stderr, "ERROR: cannot print %s to %s\n", argv[2], argv[3]);
            return 1;
        }
        std::printf("%d pages\n", pages);
        return 0;
    }
    std::fprintf(stderr,
                 "usage: bench_pdf_floor make N DATABASE MODULE [ORDER] | qt DATABASE OUT.pdf [ORDER]"
                 " | direct DATABASE OUT.pdf [ORDER]\n");
    return 2;
}
