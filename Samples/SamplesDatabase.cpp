// Samples/SamplesDatabase.cpp
//
// Builds the samples' SQLite database through QtSql. The tables keep the field names, types and indexes
// the sample templates are written against; the rows are written out here or follow from a fixed
// arithmetic sequence, so every build prints the same pages.
#include "Samples/SamplesDatabase.h"
#include "Samples/SamplesRows_p.h"

#include "Demo/DemoDatabase.h"
#include "Host/core/Exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <iterator>

namespace {

[[noreturn]] void failBuilding(const QSqlError &error)
{
    // Every QtSql failure in this file ends here, so a build either completes all statements or
    // raises Exception with the driver's error text.
    throw Exception(QStringLiteral("Cannot build the sample database: %1").arg(error.text()));
}

void exec(QSqlQuery &query, const char *statement)
{
    // Used for the schema only; each statement runs unprepared, once.
    if (!query.exec(QLatin1String(statement)))
        failBuilding(query.lastError());
}

// Binds values to the statement's placeholders in order and runs it.
void insert(QSqlQuery &query, const QVariantList &values)
{
    // Values are bound by position, so the list must have exactly as many entries, in column
    // order, as the statement has placeholders; each call overwrites the previous row's bindings.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        failBuilding(query.lastError());
}

void prepare(QSqlQuery &query, const char *statement)
{
    if (!query.prepare(QLatin1String(statement)))
        failBuilding(query.lastError());
}

// Dates are stored as ISO text, which SQLite compares and sorts as dates whatever the user's locale.
QVariant isoDate(const QDate &date)
{
    // An invalid date becomes a null QVariant and so is stored as NULL.
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

QVariant money(qint64 cents)
{
    // Amounts are kept as whole cents while computing and turned into a floating value only when
    // stored: 1250 cents becomes 12.5.
    return cents / 100.0;
}

QVariant text(const char *value)
{
    // The sample strings are taken as UTF-8.
    return QString::fromUtf8(value);
}

// The tables, in the order of their descriptions: a date column is declared DATE and an amount MONEY, so
// the data sets read them as dates and currency; the index names are those the templates' pipelines are
// described by.
const char *const schema[] = {
    "CREATE TABLE qxaReports (Type VARCHAR(25) NOT NULL, ReportName VARCHAR(40) NOT NULL, Report BLOB, "
    "PRIMARY KEY (Type DESC, ReportName DESC))",
    "CREATE TABLE qxaOrderHeaders (OrderNo INTEGER NOT NULL PRIMARY KEY, Date DATE, ClientNo INTEGER, "
    "ShipVia INTEGER, Terms INTEGER, SubTotal MONEY, Taxes MONEY, Shipping MONEY, Total MONEY, "
    "LetterNo INTEGER)",
    "CREATE INDEX \"by Order Date\" ON qxaOrderHeaders (Date, OrderNo)",
    "CREATE INDEX \"by Client\" ON qxaOrderHeaders (ClientNo, OrderNo)",
    "CREATE TABLE qxaOrderDetails (OrderNo INTEGER, PartNo VARCHAR(15), Quantity INTEGER, UnitPrice MONEY, "
    "Extension MONEY, SeqNo INTEGER, PRIMARY KEY (OrderNo, SeqNo))",
    "CREATE TABLE qxaVendors (VendorId INTEGER NOT NULL PRIMARY KEY, CompanyName VARCHAR(50), "
    "Address1 VARCHAR(50), Address2 VARCHAR(40), City VARCHAR(30), State VARCHAR(15), Zip VARCHAR(15), "
    "Country VARCHAR(20), ContactTitle VARCHAR(10), ContactGivenName VARCHAR(20), "
    "ContactSurname VARCHAR(20), PhoneNumber VARCHAR(25), FaxNumber VARCHAR(25), EMail VARCHAR(50))",
    "CREATE INDEX \"by Company Name\" ON qxaVendors (CompanyName COLLATE NOCASE)",
    "CREATE TABLE qxaVendorInvoices (VendorId INTEGER, InvoiceDate DATE, InvoiceNumber VARCHAR(30), "
    "Reference VARCHAR(50), Amount MONEY, PaidDate DATE, ChequeNumber INTEGER)",
    "CREATE INDEX \"by Chequeue Number\" ON qxaVendorInvoices (ChequeNumber, VendorId)",
    "CREATE INDEX \"by Vendor\" ON qxaVendorInvoices (VendorId, InvoiceDate, InvoiceNumber)",
    "CREATE INDEX \"by Invoice Date\" ON qxaVendorInvoices (InvoiceDate, InvoiceNumber)",
    "CREATE TABLE qxaClients (ClientNo INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(50), "
    "ContactTitle VARCHAR(10), ContactGivenName VARCHAR(20), ContactSurname VARCHAR(20), "
    "Address1 VARCHAR(50), City VARCHAR(30), State VARCHAR(15), Zip VARCHAR(15), Country VARCHAR(20), "
    "PhoneNumber VARCHAR(25), ClientType INTEGER, CreditRating INTEGER)",
    "CREATE INDEX \"by Name\" ON qxaClients (Name COLLATE NOCASE)",
    "CREATE TABLE qxaCatalog (PartNo VARCHAR(15) NOT NULL PRIMARY KEY, Description VARCHAR(50), "
    "Category INTEGER, VendorId INTEGER, UnitPrice MONEY, OnHand INTEGER)",
    "CREATE TABLE qxaLetters (LetterNo INTEGER NOT NULL PRIMARY KEY, Subject VARCHAR(60), Letter MEMO)",
    "CREATE TABLE qxaDateNames (Date DATE NOT NULL PRIMARY KEY, \"Date Name\" VARCHAR(40))",
};

// Client numbers are handed out consecutively from qxaFirstClientNo in the order of
// qxaSampleClients; fillOrders relies on that range when it picks a client.
void fillClients(QSqlDatabase &db)
{
    QSqlQuery query(db);
    prepare(query, "INSERT INTO qxaClients VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int clientNo = qxaFirstClientNo;
    for (const SampleClient &client : qxaSampleClients) {
        insert(query,
               {clientNo++, text(client.name), text(client.title), text(client.givenName),
                text(client.surname), text(client.address), text(client.city), text(client.state),
                text(client.zip), text(client.country), text(client.phone), client.clientType,
                client.creditRating});
    }
}

// Vendor ids are 1, 2, 3… in array order, which are the ids the catalogue parts' vendorId fields
// and the invoices refer to.
void fillVendorsAndCatalog(QSqlDatabase &db)
{
    QSqlQuery query(db);
    prepare(query, "INSERT INTO qxaVendors VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int vendorId = 1;
    for (const SampleVendor &vendor : qxaSampleVendors) {
        insert(query,
               {vendorId++, text(vendor.company), text(vendor.address1), text(vendor.address2),
                text(vendor.city), text(vendor.state), text(vendor.zip), text(vendor.country),
                text(vendor.title), text(vendor.givenName), text(vendor.surname), text(vendor.phone),
                text(vendor.fax), text(vendor.email)});
    }
    // Preparing again replaces the vendor statement on the same query object with the catalogue
    // one.
    prepare(query, "INSERT INTO qxaCatalog VALUES (?, ?, ?, ?, ?, ?)");
    for (const SamplePart &part : qxaSampleParts) {
        insert(query,
               {text(part.partNo), text(part.description), part.category, part.vendorId,
                money(part.priceCents), part.onHand});
    }
}

// Each order has one to four lines of catalogue parts; its totals follow from them: 7% tax on the
// lines, and the carrier's flat charge.
void fillOrders(QSqlDatabase &db)
{
    QSqlQuery query(db);
    static const qint64 shippingCents[] = {1250, 3500, 875, 0}; // courier, air freight, ground, pick-up
    constexpr int partCount = int(std::size(qxaSampleParts));
    // The fixed seed makes every build draw the same numbers; adding, removing or reordering any
    // next() call below changes every order after it.
    TvdSequence sequence(20001103u);
    QSqlQuery lines(db);
    prepare(lines, "INSERT INTO qxaOrderDetails VALUES (?, ?, ?, ?, ?, ?)");
    prepare(query, "INSERT INTO qxaOrderHeaders VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < qxaSampleOrderCount; ++i) {
        const int orderNo = qxaFirstOrderNo + i;
        qint64 subTotal = 0;
        // The first part is drawn before the loop and each line then steps forward from it,
        // wrapping modulo partCount.
        const int lineCount = 1 + sequence.next(4);
        int part = sequence.next(partCount);
        for (int seqNo = 1; seqNo <= lineCount; ++seqNo) {
            part = (part + 1 + sequence.next(5)) % partCount; // never the same part twice in an order
            const int quantity = 1 + sequence.next(8);
            const qint64 price = qxaSampleParts[part].priceCents;
            subTotal += quantity * price;
            insert(lines,
                   {orderNo, text(qxaSampleParts[part].partNo), quantity, money(price),
                    money(quantity * price), seqNo});
        }
        // Tax is 7% of the lines, rounded half up in integer cents: 50 cents gives (350 + 50) /
        // 100 = 4 cents, and 12345 cents gives 86465 / 100 = 864 cents.
        const qint64 taxes = (subTotal * 7 + 50) / 100;
        // shipVia both indexes shippingCents and is stored as the ShipVia column, so it must stay
        // within the table's four entries.
        const int shipVia = sequence.next(4);
        const qint64 shipping = shippingCents[shipVia];
        // qxaSampleOrderDays needs at least qxaSampleOrderCount entries; all orders fall in the
        // year 2000.
        const QDate date(2000, qxaSampleOrderDays[i].month, qxaSampleOrderDays[i].day);
        // A braced list evaluates left to right, so the client draw always comes before the terms
        // draw. Letters cycle through qxaSampleLetters: with three letters, orders 0, 1, 2 and 3
        // get letters 1, 2, 3 and 1.
        insert(query,
               {orderNo, isoDate(date), qxaFirstClientNo + sequence.next(qxaSampleClientCount), shipVia,
                sequence.next(4), money(subTotal), money(taxes), money(shipping),
                money(subTotal + taxes + shipping), 1 + i % int(std::size(qxaSampleLetters))});
    }
}

void fillInvoices(QSqlDatabase &db)
{
    QSqlQuery query(db);
    prepare(query, "INSERT INTO qxaVendorInvoices VALUES (?, ?, ?, ?, ?, ?, ?)");
    // Cheque numbers count up from 4711 only for paid invoices, in the order of qxaSampleInvoices.
    int chequeNumber = 4711;
    for (const SampleInvoice &invoice : qxaSampleInvoices) {
        const QDate invoiceDate(2000, invoice.month, invoice.day);
        // Paid fifteen days after the invoice; the December invoices from the 18th on are still open.
        const bool paid = invoiceDate < QDate(2000, 12, 18);
        // An invoice of 17 December is paid on 1 January 2001 with the next cheque number; open
        // invoices get NULL in both PaidDate and ChequeNumber.
        insert(query,
               {invoice.vendorId, isoDate(invoiceDate), text(invoice.number), text(invoice.reference),
                money(invoice.amountCents), paid ? isoDate(invoiceDate.addDays(15)) : QVariant(),
                paid ? QVariant(chequeNumber++) : QVariant()});
    }
}

void fillLettersAndDateNames(QSqlDatabase &db)
{
    QSqlQuery query(db);
    prepare(query, "INSERT INTO qxaLetters VALUES (?, ?, ?)");
    int letterNo = 1;
    for (const SampleLetter &letter : qxaSampleLetters)
        insert(query, {letterNo++, text(letter.subject), text(letter.rtf)});
    prepare(query, "INSERT INTO qxaDateNames VALUES (?, ?)");
    for (const SampleDateName &name : qxaSampleDateNames)
        insert(query, {isoDate(QDate(name.year, name.month, name.day)), text(name.name)});
}

} // namespace

void qxaFillSamplesDatabase(QSqlDatabase &db)
{
    QSqlQuery query(db);
    // The tables and indexes are created before the transaction starts; qxaReports stays empty
    // here and is filled later by qxaStoreSampleTemplates.
    for (const char *statement : schema)
        exec(query, statement);
    // All rows go in within one transaction; an insert that throws leaves the commit unreached.
    if (!db.transaction())
        failBuilding(db.lastError());
    // Clients, then vendors with the catalogue, come before orders and invoices, which draw on the
    // client numbers and catalogue parts.
    fillClients(db);
    fillVendorsAndCatalog(db);
    fillOrders(db);
    fillInvoices(db);
    fillLettersAndDateNames(db);
    if (!db.commit())
        failBuilding(db.lastError());
}

void qxaCreateSamplesDatabase(const QString &path)
{
    vdWriteSqliteFile(path, qxaFillSamplesDatabase);
}
