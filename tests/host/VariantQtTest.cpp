// tests/host/VariantQtTest.cpp — an application's values through QVariant, QDate, QTime and QDateTime into
// the engine's Variant and back, as a model pipeline or an application's handler passes them.
#include "Host/core/Exception.h"
#include "Host/core/Variant.h"

#include <QSize>

#include <gtest/gtest.h>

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
        {QVariant(QByteArray("caf\xc3\xa9")), TVarType::String, QVariant(QStringLiteral("café"))},
        {QVariant(moment), TVarType::DateTime, QVariant(moment)},
        {QVariant(QDate(2026, 2, 28)), TVarType::DateTime,
         QVariant(QDateTime(QDate(2026, 2, 28), QTime(0, 0)))},
        // No value, and a null one of any type, are Null: they come back as no value.
        {QVariant(), TVarType::Null, QVariant()},
        {QVariant(QMetaType(QMetaType::QString)), TVarType::Null, QVariant()},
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
