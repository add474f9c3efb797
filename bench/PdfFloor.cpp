// bench/PdfFloor.cpp
//
// The yardstick for printing speed: the listing of ListingReport.h printed by a bare Qt program that does
// nothing but read the rows and draw them with QPdfWriter — the same rows, fonts, bands and "Page N of M"
// (from a pre-count) as `vandrel print` draws from the listing's module. What `vandrel print` costs beyond
// this floor is the engine's own cost. It also writes the listing's database and module, so both sides
// read the same file.
//
//   bench_pdf_floor make N DATABASE MODULE [ORDER]
//                                             write N records to DATABASE and the module reading it;
//                                             ORDER (City;Customer;Id) is the table's IndexFieldNames,
//                                             to time a sorted view against the rows read as stored
//   bench_pdf_floor print DATABASE OUT.pdf    the floor: print the listing with QPdfWriter alone
#include "ListingReport.h"

#include "Host/data/DBPipeline.h"
#include "Host/data/DataModule.h"
#include "Host/data/SqlDataSet.h"
#include "Host/report/HostUnits.h"
#include "Host/template/Template.h"
#include "Host/text/PlainText.h"

#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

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

// ---- print -----------------------------------------------------------------------------------------

// The listing's geometry, in thousandths of a millimetre: A4, the report's default margins, its bands.
constexpr int paperWidth = 210000;
constexpr int paperHeight = 297000;
constexpr int margin = 6350;
constexpr int headerHeight = 8 * mm;
constexpr int groupHeaderHeight = 7 * mm;
constexpr int detailHeight = 5 * mm;
constexpr int groupFooterHeight = 7 * mm;
constexpr int summaryHeight = 8 * mm;
constexpr int footerHeight = 8 * mm;
constexpr int bodyBottom = paperHeight - margin - footerHeight;
constexpr int bodyTop = margin + headerHeight;

struct Row
{
    int id;
    QString customer;
    QString city;
    double amount;
    QString placed;
};

// Places the bands page after page; draws them when a painter is given, else only counts the pages.
class Pages
{
public:
    Pages(QPdfWriter *writer, QPainter *painter, int pageCount)
        : FWriter(writer), FPainter(painter), FPageCount(pageCount)
    {
        if (FPainter) {
            QFont font(QStringLiteral("Arial"));
            font.setPointSizeF(9);
            FPainter->setFont(font);
            // Thousandths of a millimetre, as the engine lays out; texts are placed by their baseline.
            const double scale = FWriter->resolution() / 25400.0;
            FPainter->scale(scale, scale);
            FAscent = FPainter->fontMetrics().ascent();
        }
        startPage();
    }

    void band(int height, const std::vector<std::pair<int, QString>> &texts)
    {
        if (FTop + height > bodyBottom) {
            endPage();
            if (FPainter)
                FWriter->newPage();
            startPage();
        }
        if (FPainter) {
            for (const auto &[left, text] : texts)
                FPainter->drawText(QPointF(margin + left, FTop + FAscent), text);
        }
        FTop += height;
    }

    int finish()
    {
        endPage();
        return FPage;
    }

private:
    void startPage()
    {
        ++FPage;
        FTop = bodyTop;
        if (FPainter)
            FPainter->drawText(QPointF(margin, margin + FAscent), QStringLiteral("Orders by city"));
    }

    void endPage()
    {
        if (FPainter)
            FPainter->drawText(QPointF(margin + 120 * mm, bodyBottom + FAscent),
                               QStringLiteral("Page %1 of %2").arg(FPage).arg(FPageCount));
    }

    QPdfWriter *FWriter;
    QPainter *FPainter;
    int FPageCount;
    int FPage = 0;
    int FTop = 0;
    double FAscent = 0;
};

// Every row in order, read forward only, handed to visit.
template<typename Visit> bool readRows(const QString &databasePath, const Visit &visit)
{
    const QString connection = QStringLiteral("floor-read");
    bool read = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        query.setForwardOnly(true);
        read = db.open()
            && query.exec(
                QStringLiteral("SELECT Id, Customer, City, Amount, Placed FROM Orders ORDER BY Id"));
        while (read && query.next())
            visit(Row {query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                       query.value(3).toDouble(), query.value(4).toString()});
    }
    QSqlDatabase::removeDatabase(connection);
    return read;
}

// One pass over the rows: group headers and footers around each city, a detail band a row, the summary.
int layOut(const QString &databasePath, QPdfWriter *writer, QPainter *painter, int pageCount)
{
    Pages pages(writer, painter, pageCount);
    const QLocale english(QLocale::English);
    const auto money = [&english](double amount) { return english.toString(amount, 'f', 2); };
    const bool drawing = painter != nullptr;
    QString city;
    double cityTotal = 0;
    double grandTotal = 0;
    bool any = false;
    const auto closeGroup = [&] {
        pages.band(groupFooterHeight,
                   {{0, QStringLiteral("Total for the city")}, {112 * mm, money(cityTotal)}});
    };
    const bool read = readRows(databasePath, [&](const Row &row) {
        if (!any || row.city != city) {
            if (any)
                closeGroup();
            city = row.city;
            cityTotal = 0;
            pages.band(groupHeaderHeight, {{0, city}});
            any = true;
        }
        cityTotal += row.amount;
        grandTotal += row.amount;
        if (drawing)
            pages.band(detailHeight,
                       {{0, QString::number(row.id)},
                        {17 * mm, row.customer},
                        {80 * mm, row.city},
                        {112 * mm, money(row.amount)},
                        {145 * mm, row.placed}});
        else
            pages.band(detailHeight, {});
    });
    if (!read)
        std::fprintf(stderr, "ERROR: cannot read the Orders of %s\n", qPrintable(databasePath));
    if (any)
        closeGroup();
    pages.band(summaryHeight, {{0, QStringLiteral("Grand total")}, {112 * mm, money(grandTotal)}});
    return pages.finish();
}

int printFloor(const QString &databasePath, const QString &pdfPath)
{
    ppInstallFontSubstitutes(); // the same fonts the engine prints with
    const int pageCount = layOut(databasePath, nullptr, nullptr, 0);
    QPdfWriter writer(pdfPath);
    writer.setPageSize(QPageSize(QSizeF(paperWidth / 1000.0, paperHeight / 1000.0), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const int printed = layOut(databasePath, &writer, &painter, pageCount);
    painter.end();
    std::printf("%d pages\n", printed);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if ((arguments.size() == 5 || arguments.size() == 6) && arguments[1] == QLatin1String("make")) {
        ppHostStartUnits();
        if (!writeDatabase(arguments[2].toInt(), arguments[3])) {
            std::fprintf(stderr, "ERROR: cannot write %s\n", qPrintable(arguments[3]));
            return 1;
        }
        writeModule(arguments[3], arguments[4], arguments.value(5));
        ppHostEndUnits();
        return 0;
    }
    if (arguments.size() == 4 && arguments[1] == QLatin1String("print"))
        return printFloor(arguments[2], arguments[3]);
    std::fprintf(stderr, "usage: bench_pdf_floor make N DATABASE MODULE [ORDER] | print DATABASE OUT.pdf\n");
    return 2;
}
