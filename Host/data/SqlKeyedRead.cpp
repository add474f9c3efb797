// Host/data/SqlKeyedRead.cpp
#include "Host/data/SqlKeyedRead_p.h"

using namespace DataSetEnums;

namespace {

bool integerColumn(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
        return true;
    default:
        return false;
    }
}

bool textColumn(TFieldType type)
{
    return type == ftString || type == ftFixedChar || type == ftWideString;
}

} // namespace

bool TSqlKeyedRead::KeysFit(const QList<TSqlColumnType> &keyColumnTypes, const QList<Variant> &values)
{
    if (keyColumnTypes.isEmpty() || keyColumnTypes.size() != values.size())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const Variant &value = values[i];
        const TFieldType column = keyColumnTypes[i].dataType;
        // A column's affinity turns the bound value into the column's kind before comparing: an
        // integer against an integer column and text against a text column compare as the data set
        // does. Reals, dates and currencies are stored in too many ways to be matched in SQL.
        if (value.isNullOrEmpty())
            continue;
        if ((value.type() == TVarType::Int32 || value.type() == TVarType::Int64) && integerColumn(column))
            continue;
        if (value.type() == TVarType::String && textColumn(column))
            continue;
        return false;
    }
    return true;
}

TSqlKeyedRead::TSqlKeyedRead(const QSqlDatabase &database, const QString &selectList, const QString &table,
                             const QStringList &keyColumns, const QString &orderBy)
{
    QStringList conditions;
    for (qsizetype i = 0; i < keyColumns.size(); ++i)
        conditions.append(QStringLiteral("%1 = ?%2").arg(keyColumns[i]).arg(i + 1));
    // Rows of equal keys keep the table's order by its rowid, which comes beside the columns.
    const QString sql = QStringLiteral("SELECT %1, rowid FROM %2 WHERE %3%4")
                            .arg(selectList, table, conditions.join(QLatin1String(" AND ")),
                                 orderBy.isEmpty() ? QStringLiteral(" ORDER BY rowid")
                                                   : orderBy + QLatin1String(", rowid"));
    FStatement = std::make_unique<TSqliteStatement>(database, sql);
}

TSqliteStatement &TSqlKeyedRead::Bind(const QList<Variant> &values)
{
    FStatement->reset();
    for (qsizetype i = 0; i < values.size(); ++i) {
        const Variant &value = values[i];
        if (value.isNullOrEmpty())
            FStatement->bind(int(i + 1), QVariant());
        else if (value.type() == TVarType::String)
            FStatement->bind(int(i + 1), QVariant(value.toString()));
        else
            FStatement->bind(int(i + 1), QVariant(qlonglong(value.toInt64())));
    }
    return *FStatement;
}
