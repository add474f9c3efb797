// tests/fuzz/FilterFuzz.cpp — feeds arbitrary text to a data set's Filter.
//
// Any input must either filter the records or raise Exception: never crash, hang, leak or trip a
// sanitizer. The data set has a column of every kind a filter compares, with nulls among the values.
// A filter that works must also agree with its own negation: no record is shown by both.
#include "Host/core/DateTime.h"
#include "Host/core/Exception.h"
#include "Host/data/DataSet.h"
#include "Host/data/Field.h"
#include "Host/data/MemDataSet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace DataSetEnums;

namespace {

std::unique_ptr<TMemDataSet> makeCustomers()
{
    auto customers = std::make_unique<TMemDataSet>();
    customers->SetName(QStringLiteral("Customers"));
    customers->AddField(QStringLiteral("CustNo"), ftInteger);
    customers->AddField(QStringLiteral("Name"), ftString, 30);
    customers->AddField(QStringLiteral("City"), ftString, 20);
    customers->AddField(QStringLiteral("Balance"), ftCurrency);
    customers->AddField(QStringLiteral("Ratio"), ftFloat);
    customers->AddField(QStringLiteral("Since"), ftDate);
    customers->AddField(QStringLiteral("Active"), ftBoolean);
    customers->AddField(QStringLiteral("Big"), ftLargeint);
    customers->Open();
    const Variant null = Variant::Null();
    customers->AppendRecord({1, "Acme", "Berlin", Currency::parse(u"120.5"), 0.5, EncodeDate(2020, 1, 15),
                             true, Variant(qint64(1) << 40)});
    customers->AppendRecord({2, "O'Brien", null, Currency(), -1e300, null, false, null});
    customers->AppendRecord({null, "", "123", null, null, EncodeDate(1, 1, 1), null, Variant(qint64(-7))});
    customers->AppendRecord({4, "True", "2021-06-01", Currency::fromWhole(-3), 0.0, EncodeDate(9999, 12, 31),
                             true, Variant(qint64(0))});
    return customers;
}

// The names (one per record) of the records the filter shows, or nothing when the filter is refused.
std::optional<QStringList> shownRecords(const QString &filter)
{
    auto customers = makeCustomers();
    try {
        customers->SetFilter(filter);
        customers->SetFiltered(true);
        QStringList shown;
        for (customers->First(); !customers->Eof(); customers->Next())
            shown.append(customers->FieldByName(QStringLiteral("Name"))->AsString());
        return shown;
    } catch (const Exception &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString filter
        = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<QStringList> shown = shownRecords(filter);
    if (!shown || shown->isEmpty())
        return 0;
    // Three-valued logic may show a record under neither, never under both.
    const std::optional<QStringList> negation
        = shownRecords(QStringLiteral("not (") + filter + QStringLiteral("\n)"));
    if (!negation)
        return 0;
    for (const QString &record : *shown) {
        if (negation->contains(record))
            std::abort();
    }
    return 0;
}
