// tests/support/OutputFiles.h — reading back what a program wrote: PDF text per page, file bytes, rows of
// an SQLite database on a connection of the test's own, money as the demo modules print it; and writing the
// inputs a test hands it.
#pragma once
#include <QFile>
#include <QList>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <memory>

namespace testing_support {

inline QStringList pdfPages(const QString &path)
{
    std::unique_ptr<Poppler::Document> document(Poppler::Document::load(path));
    if (!document) {
        ADD_FAILURE() << "no PDF at " << path.toStdString();
        return {};
    }
    QStringList pages;
    for (int page = 0; page < document->numPages(); ++page)
        pages.append(document->page(page)->text(QRectF()));
    return pages;
}

// Money as the demo modules print it with '#,0.00'.
inline QString moneyText(qint64 cents)
{
    return QLocale(QLocale::English).toString(cents / 100)
        + QStringLiteral(".%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Runs statements against the database (made when missing) on a connection of its own, as another
// program would write it.
inline void executeStatements(const QString &databasePath, const QStringList &statements)
{
    const QString connection = QStringLiteral("testing_support.executeStatements");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        ASSERT_TRUE(db.open()) << databasePath.toStdString();
        QSqlQuery query(db);
        for (const QString &statement : statements)
            EXPECT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Runs one query against the database on a connection of its own.
inline QList<QList<QVariant>> queryRows(const QString &databasePath, const QString &sql)
{
    QList<QList<QVariant>> rows;
    const QString connection = QStringLiteral("testing_support.queryRows");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        while (query.next()) {
            QList<QVariant> row;
            for (int column = 0; column < query.record().count(); ++column)
                row.append(query.value(column));
            rows.append(row);
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

} // namespace testing_support
