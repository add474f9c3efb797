// tests/tools/CalendarPrintTest.cpp — the demonstration calendar printed by `vandrel print` as a user
// prints it: every date in its weekday's column and week's row, the day names the database holds in
// their cells, and the colours of Sundays and of other months' days read back from the PNG pixels.
#include "Demo/DemoDatabase.h"
#include "Host/core/DateTime.h"
#include "Host/output/ImageDevice.h"

#include "tests/support/GuiTestApplication.h"
#include "tests/support/ProgramRun.h"

#include <QDate>
#include <QImage>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

#include <algorithm>
#include <memory>

namespace {

using testing_support::ProgramRun;
using testing_support::runVandrel;

const QStringList weekDayCaptions
    = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

struct PrintedWord
{
    QString text;
    QRectF box; // points from the page's top-left corner
};

// A month page of the calendar as read back: where its columns and rows are and what each cell holds.
class CalendarPage
{
public:
    explicit CalendarPage(const Poppler::Page &page)
    {
        for (const auto &box : page.textList())
            FWords.append({box->text(), box->boundingBox()});
        // Each weekday's column begins where its caption does; a day number is placed alike.
        for (const QString &caption : weekDayCaptions) {
            const auto found = std::find_if(FWords.cbegin(), FWords.cend(),
                                            [&](const PrintedWord &word) { return word.text == caption; });
            FColumnLefts.append(found == FWords.cend() ? -1 : found->box.left());
        }
        // Each week's row begins at the top of its day numbers.
        for (const PrintedWord &word : std::as_const(FWords)) {
            if (!isDayNumber(word.text))
                continue;
            const double top = word.box.top();
            if (std::none_of(FRowTops.cbegin(), FRowTops.cend(), [&](double t) { return qAbs(t - top) < 2; }))
                FRowTops.append(top);
        }
        std::sort(FRowTops.begin(), FRowTops.end());
    }

    bool hasAllColumns() const { return !FColumnLefts.contains(-1); }
    int rowCount() const { return int(FRowTops.size()); }
    bool contains(const QString &text) const
    {
        return std::any_of(FWords.cbegin(), FWords.cend(),
                           [&](const PrintedWord &word) { return word.text == text; });
    }

    // The day number printed in a cell, and where; an empty text when the cell holds none or several.
    PrintedWord dayNumberIn(int row, int column) const
    {
        const QList<PrintedWord> numbers = wordsIn(row, column, true);
        return numbers.size() == 1 ? numbers.first() : PrintedWord {};
    }
    // The other words of the cell (its day's name), in reading order.
    QString nameIn(int row, int column) const
    {
        QStringList texts;
        for (const PrintedWord &word : wordsIn(row, column, false))
            texts.append(word.text);
        return texts.join(QLatin1Char(' '));
    }

private:
    static bool isDayNumber(const QString &text)
    {
        bool ok = false;
        const int number = text.toInt(&ok);
        return ok && number >= 1 && number <= 31;
    }

    QList<PrintedWord> wordsIn(int row, int column, bool dayNumbers) const
    {
        const double left = FColumnLefts.at(column) - 1;
        const double right = column + 1 < FColumnLefts.size() ? FColumnLefts.at(column + 1) - 1 : 1e9;
        const double top = FRowTops.at(row) - 1;
        const double bottom = row + 1 < FRowTops.size() ? FRowTops.at(row + 1) - 1 : 1e9;
        QList<PrintedWord> found;
        for (const PrintedWord &word : FWords) {
            const QPointF at = word.box.topLeft();
            if (at.x() >= left && at.x() < right && at.y() >= top && at.y() < bottom
                && isDayNumber(word.text) == dayNumbers)
                found.append(word);
        }
        return found;
    }

    QList<PrintedWord> FWords;
    QList<double> FColumnLefts;
    QList<double> FRowTops;
};

// The names the demonstration database gives days, read from it directly.
QMap<QDate, QString> dayNamesIn(const QString &databasePath)
{
    QMap<QDate, QString> names;
    const QString connection = QStringLiteral("dayNames");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        EXPECT_TRUE(db.open());
        QSqlQuery query(QStringLiteral("SELECT DayDate, DayName FROM DayNames"), db);
        while (query.next())
            names.insert(QDate::fromString(query.value(0).toString(), Qt::ISODate),
                         query.value(1).toString());
    }
    QSqlDatabase::removeDatabase(connection);
    return names;
}

// How the pixels inside a printed word look.
struct InkCount
{
    int red = 0;
    int grey = 0;
    int black = 0;
};

InkCount inkIn(const QImage &page, const QRectF &boxPoints, double pixelsPerPoint)
{
    InkCount ink;
    // A little inside the word's box, clear of the cell's border.
    const QRectF inner = boxPoints.adjusted(1, 1, -1, -1);
    for (int y = int(inner.top() * pixelsPerPoint); y <= int(inner.bottom() * pixelsPerPoint); ++y) {
        for (int x = int(inner.left() * pixelsPerPoint); x <= int(inner.right() * pixelsPerPoint); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ++ink.red;
            else if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                ++ink.black;
            else if (qAbs(c.red() - c.green()) < 12 && qAbs(c.green() - c.blue()) < 12 && c.red() > 100
                     && c.red() < 170)
                ++ink.grey;
        }
    }
    return ink;
}

// The first cell of a month's grid: the Sunday on or before its first day.
QDate gridStart(const QDate &firstOfMonth)
{
    return firstOfMonth.addDays(-(firstOfMonth.dayOfWeek() % 7));
}

class CalendarPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiTestApplication();
        ASSERT_TRUE(FDir.isValid());
        FDatabase = FDir.filePath(QStringLiteral("demo.db"));
        vdCreateDemoDatabase(FDatabase);
    }

    ProgramRun printCalendar(const QString &output)
    {
        return runVandrel({QStringLiteral("print"), QStringLiteral(VANDREL_CALENDAR_MODULE),
                           QStringLiteral("--db"), FDatabase, QStringLiteral("--out"), output});
    }

    QTemporaryDir FDir;
    QString FDatabase;
};

TEST_F(CalendarPrintTest, EachMonthPrintsEveryDateAndDayNameInItsCell)
{
    const QString pdfPath = FDir.filePath(QStringLiteral("calendar.pdf"));
    const ProgramRun run = printCalendar(pdfPath);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(pdfPath));
    ASSERT_TRUE(pdf);

    const QMap<QDate, QString> names = dayNamesIn(FDatabase);
    const QDate months[] = {QDate(2000, 11, 1), QDate(2000, 12, 1)};
    ASSERT_EQ(pdf->numPages(), 2); // one month a page
    for (int pageIndex = 0; pageIndex < 2; ++pageIndex) {
        const QDate month = months[pageIndex];
        const CalendarPage page(*pdf->page(pageIndex));
        ASSERT_TRUE(page.contains(QLocale(QLocale::English).toString(month, QStringLiteral("MMMM"))));
        ASSERT_TRUE(page.hasAllColumns());
        ASSERT_EQ(page.rowCount(), 6);
        const QDate start = gridStart(month);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 7; ++column) {
                const QDate date = start.addDays(7 * row + column);
                const QString where = QStringLiteral("%1: row %2 column %3")
                                          .arg(date.toString(Qt::ISODate))
                                          .arg(row)
                                          .arg(column);
                EXPECT_EQ(page.dayNumberIn(row, column).text, QString::number(date.day()))
                    << where.toStdString();
                EXPECT_EQ(page.nameIn(row, column), names.value(date)) << where.toStdString();
            }
        }
    }
    // 1 November 2000 was a Wednesday: the fourth column of the first week.
    EXPECT_EQ(CalendarPage(*pdf->page(0)).dayNumberIn(0, 3).text, "1");
}

TEST_F(CalendarPrintTest, SundaysPrintRedAndOtherMonthsDaysGrey)
{
    const QString pdfPath = FDir.filePath(QStringLiteral("calendar.pdf"));
    const QString pngPath = FDir.filePath(QStringLiteral("calendar.png"));
    for (const QString &output : {pdfPath, pngPath}) {
        const ProgramRun run = printCalendar(output);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    const std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(pdfPath));
    ASSERT_TRUE(pdf);

    enum Colour { Red, Grey, Black };
    const struct
    {
        int page;
        int row;
        int column;
        Colour colour;
        const char *what;
    } cells[] = {
        {1, 1, 0, Red, "2000-11-05, a Sunday"},
        {1, 4, 0, Red, "2000-11-26, a Sunday"},
        {1, 0, 0, Grey, "2000-10-29, a Sunday of October"},
        {1, 0, 2, Grey, "2000-10-31"},
        {1, 5, 6, Grey, "2000-12-09"},
        {1, 0, 3, Black, "2000-11-01"},
        {1, 3, 6, Black, "2000-11-25, a Saturday"},
        {2, 4, 0, Red, "2000-12-24, a Sunday"},
        {2, 0, 0, Grey, "2000-11-26, a Sunday of November"},
        {2, 5, 1, Grey, "2001-01-01"},
        {2, 4, 1, Black, "2000-12-25"},
    };
    for (const auto &cell : cells) {
        const QImage image(TppImageDevice::PageFileName(pngPath, cell.page));
        ASSERT_FALSE(image.isNull()) << cell.page;
        const QSizeF pagePoints = pdf->page(cell.page - 1)->pageSizeF();
        const double pixelsPerPoint = image.width() / pagePoints.width();
        const PrintedWord number = CalendarPage(*pdf->page(cell.page - 1)).dayNumberIn(cell.row, cell.column);
        ASSERT_FALSE(number.text.isEmpty()) << cell.what;
        const InkCount ink = inkIn(image, number.box, pixelsPerPoint);
        switch (cell.colour) {
        case Red:
            EXPECT_GT(ink.red, 10) << cell.what;
            EXPECT_EQ(ink.black + ink.grey, 0) << cell.what;
            break;
        case Grey:
            EXPECT_GT(ink.grey, 10) << cell.what;
            EXPECT_EQ(ink.black + ink.red, 0) << cell.what;
            break;
        case Black:
            EXPECT_GT(ink.black, 10) << cell.what;
            EXPECT_EQ(ink.red, 0) << cell.what;
            break;
        }
    }
}

} // namespace
