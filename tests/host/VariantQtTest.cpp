// tests/host/VariantQtTest.cpp — an application's values through QVariant, QDate, QTime and QDateTime into
// the engine's Variant and back, as a model pipeline or an application's handler passes them.
#include "Host/core/Exception.h"
#include "Host/core/Variant.h"

#include <QScopeGuard>
#include <QSize>

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(VariantQt, QtValuesBecomeTheEngineTypeAndComeBack)
{
    const QDateTime moment(QDate(2026, 12, 13), QTime(14, 5, 9, 250));
    const struct
    {
        QVariant qt;
        TVarType type;
        QVariant back;
    } cases[] = {
        {QVariant(true), TVarType::Boolean, QVariant(true)},
        {QVariant(int(-7)), TVarType::Int32, QVariant(int(-7))},
        {QVariant(qlonglong(9007199254740993LL)), TVarType::Int64, QVariant(qlonglong(9007199254740993LL))},
        {QVariant(uint(4000000000U)), TVarType::Int64, QVariant(qlonglong(4000000000LL))},
        {QVariant(2.5), TVarType::Double, QVariant(2.5)},
        {QVariant(QStringLiteral("Zoë")), TVarType::String, QVariant(QStringLiteral("Zoë"))},
        // Bytes are carried one character per byte, as data sets carry their blob fields.
        {QVariant(QByteArray("caf\xc3\xa9")), TVarType::String, QVariant(QStringLiteral("caf\u00c3\u00a9"))},
        {QVariant(moment), TVarType::DateTime, QVariant(moment)},
        {QVariant(QDate(2026, 2, 28)), TVarType::DateTime,
         QVariant(QDateTime(QDate(2026, 2, 28), QTime(0, 0)))},
        // No value, and a null one of any type, are Null: they come back as no value.
        {QVariant(), TVarType::Null, QVariant()},
        {QVariant(QMetaType(QMetaType::QString)), TVarType::Null, QVariant()},
        {QVariant(QMetaType(QMetaType::QDate)), TVarType::Null, QVariant()},
        {QVariant(QMetaType(QMetaType::Int)), TVarType::Null, QVariant()},
        {QVariant(QDate()), TVarType::Null, QVariant()},
        {QVariant(QDateTime()), TVarType::Null, QVariant()},
    };
    for (const auto &c : cases) {
        const Variant value = Variant::fromQVariant(c.qt);
        EXPECT_EQ(value.type(), c.type) << c.qt.typeName();
        EXPECT_EQ(value.toQVariant(), c.back) << c.qt.typeName();
    }
}

TEST(VariantQt, DatesAndTimesSplitAndJoin)
{
    const Variant day(QDate(2026, 12, 13));
    EXPECT_EQ(day.type(), TVarType::DateTime);
    EXPECT_EQ(day.toQDate(), QDate(2026, 12, 13));
    EXPECT_EQ(day.toQTime(), QTime(0, 0));
    const Variant time(QTime(18, 30, 15));
    EXPECT_EQ(time.toQTime(), QTime(18, 30, 15));
    EXPECT_EQ(Variant(QDateTime(QDate(1899, 12, 30), QTime(6, 0))).toDateTime().value, 0.25);
    // Invalid ones are no value, and no value gives invalid ones.
    for (const Variant &none : {Variant(QDate()), Variant(QTime()), Variant(QDateTime()), Variant::Null()}) {
        EXPECT_TRUE(none.isNull());
        EXPECT_FALSE(none.toQDate().isValid());
        EXPECT_FALSE(none.toQDateTime().isValid());
    }
}

TEST(VariantQt, DatesAndTimesKeepTheirClockReadingToTheMillisecond)
{
    // A zone whose clock differs from UTC all year, so that a conversion to local time would show.
    const QByteArray oldZone = qgetenv("TZ");
    const auto restoreZone = qScopeGuard([&] {
        if (oldZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldZone);
        tzset();
    });
    qputenv("TZ", "Asia/Tokyo");
    tzset();

    const QTime late(23, 59, 59, 999);
    const struct
    {
        const char *what;
        QDateTime given;
        QDate date;
        QTime time;
    } cases[] = {
        {"local", QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9, 250)), QDate(2026, 12, 13),
         QTime(14, 5, 9, 250)},
        {"midnight", QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDate(2026, 1, 1), QTime(0, 0)},
        {"last millisecond", QDateTime(QDate(2026, 12, 31), late), QDate(2026, 12, 31), late},
        {"before 1900", QDateTime(QDate(1850, 6, 15), QTime(6, 30, 0, 5)), QDate(1850, 6, 15),
         QTime(6, 30, 0, 5)},
        {"the day before the epoch", QDateTime(QDate(1899, 12, 29), late), QDate(1899, 12, 29), late},
        {"year 1", QDateTime(QDate(1, 1, 1), QTime(12, 0)), QDate(1, 1, 1), QTime(12, 0)},
        // Another zone's clock reading is printed as that zone shows it, not moved to the local clock.
        {"UTC", QDateTime(QDate(2026, 7, 1), QTime(23, 30), Qt::UTC), QDate(2026, 7, 1), QTime(23, 30)},
        {"UTC+05:00", QDateTime(QDate(2026, 7, 1), QTime(8, 15), Qt::OffsetFromUTC, 5 * 3600),
         QDate(2026, 7, 1), QTime(8, 15)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Variant value = Variant::fromQVariant(QVariant(c.given));
        EXPECT_EQ(value.toQDate(), c.date);
        EXPECT_EQ(value.toQTime(), c.time);
        EXPECT_EQ(value.toQDateTime(), QDateTime(c.date, c.time)); // local time with the same reading
        EXPECT_EQ(Variant(c.date).toQDate(), c.date);
        EXPECT_EQ(Variant(c.time).toQTime(), c.time);
    }
    // A time of day is a date-time on day 0; midnight is 0 itself.
    EXPECT_EQ(Variant(QTime(0, 0)).toDateTime().value, 0.0);
    EXPECT_EQ(Variant(QTime(18, 0)).toDateTime().value, 0.75);
}

TEST(VariantQt, BytesComeBackAsTheyWere)
{
    QByteArray everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte.append(char(byte));
    for (const QByteArray &bytes :
         {everyByte, QByteArray("\x89PNG\r\n\x1a\n", 8), QByteArray("caf\xc3\xa9")}) {
        EXPECT_EQ(Variant::fromQVariant(QVariant(bytes)).toBytes(), bytes);
        EXPECT_EQ(Variant::fromBytes(bytes).toBytes(), bytes);
    }
    EXPECT_EQ(Variant::fromQVariant(QVariant(QByteArray())).toBytes(), QByteArray());
    EXPECT_TRUE(Variant::fromQVariant(QVariant(QMetaType::fromType<QByteArray>())).isNull());
    // Text beyond one byte a character comes back as UTF-8.
    EXPECT_EQ(Variant(QStringLiteral("€1")).toBytes(),
              QByteArray("\xe2\x82\xac"
                         "1"));
}

TEST(VariantQt, AValueNoReportCanPrintIsRefusedByItsType)
{
    try {
        Variant::fromQVariant(QVariant(QSize(3, 4)));
        FAIL() << "a size was taken";
    } catch (const Exception &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("QSize"))) << error.Message().toStdString();
    }
}

} // namespace
