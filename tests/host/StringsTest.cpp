// tests/host/StringsTest.cpp
// The string list: editing with attached objects, index checks, lookup, text splitting and change notices.
#include "Host/model/Strings.h"
#include "Host/core/Exception.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

// Shorthand so that checks compare plain QStringList values.
QStringList lines(const TStrings &list)
{
    return list.toStringList();
}

// ['a','','b']: every line quoted, so an empty line differs from no line at all.
std::string joined(const QStringList &list)
{
    QStringList quoted;
    for (const QString &line : list)
        quoted.append(QLatin1Char('\'') + line + QLatin1Char('\''));
    return ('[' + quoted.join(QLatin1Char(',')) + ']').toStdString();
}

} // namespace

TEST(Strings, AddsInsertsAndDeletesWithTheirObjects)
{
    // The objects serve only as distinct addresses to attach to strings.
    QObject first, second, third;
    TStrings list;
    EXPECT_TRUE(list.isEmpty());
    // Add returns the index of the new string: 0 on an empty list, then 1.
    EXPECT_EQ(list.Add(QStringLiteral("b"), &second), 0);
    EXPECT_EQ(list.Add(QStringLiteral("d")), 1);
    list.Insert(0, QStringLiteral("a"), &first);
    list.Insert(2, QStringLiteral("c"), &third);
    // Count itself is a valid index for Insert, one past the last string.
    list.Insert(list.Count(), QStringLiteral("e")); // inserting at the end appends
    EXPECT_EQ(joined(lines(list)), "['a','b','c','d','e']");
    EXPECT_EQ(list.Objects(0), &first);
    EXPECT_EQ(list.Objects(1), &second);
    EXPECT_EQ(list.Objects(2), &third);
    // d was added without an object, so its slot holds nullptr.
    EXPECT_EQ(list.Objects(3), nullptr);
    EXPECT_EQ(list.IndexOfObject(&third), 2);

    // Deleting index 1 removes b together with its object second, so second is no longer found.
    list.Delete(1);
    EXPECT_EQ(joined(lines(list)), "['a','c','d','e']");
    EXPECT_EQ(list.Objects(1), &third); // the object moved with its string
    EXPECT_EQ(list.IndexOfObject(&second), -1);

    list.SetStrings(1, QStringLiteral("C"));
    list.SetObjects(0, &second);
    EXPECT_EQ(list[1], QStringLiteral("C"));
    EXPECT_EQ(list.Objects(0), &second);

    TStrings more;
    more.Add(QStringLiteral("x"), &first);
    list.AddStrings(more);
    EXPECT_EQ(joined(lines(list)), "['a','C','d','e','x']");
    EXPECT_EQ(list.Objects(4), &first);

    const TStrings copy(list);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(joined(lines(copy)), "['a','C','d','e','x']"); // the copy owns its own items
}

TEST(Strings, RaisesForAnIndexOutOfBounds)
{
    TStrings list;
    list.Add(QStringLiteral("only"));
    // The list holds one string. Index 0 is the only valid index for reads, writes and Delete, and
    // Insert also accepts 1 (Count). Every other index must raise an Exception that names it.
    const struct
    {
        const char *what;
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {"Strings(1)", [&] { list.Strings(1); }, "List index out of bounds (1)"},
        {"Strings(-1)", [&] { list.Strings(-1); }, "List index out of bounds (-1)"},
        {"operator[](5)", [&] { list[5]; }, "List index out of bounds (5)"},
        {"SetStrings(1)", [&] { list.SetStrings(1, QString()); }, "List index out of bounds (1)"},
        {"Objects(1)", [&] { list.Objects(1); }, "List index out of bounds (1)"},
        {"SetObjects(-1)", [&] { list.SetObjects(-1, nullptr); }, "List index out of bounds (-1)"},
        {"Delete(1)", [&] { list.Delete(1); }, "List index out of bounds (1)"},
        {"Insert(2)", [&] { list.Insert(2, QString()); }, "List index out of bounds (2)"},
        {"Insert(-1)", [&] { list.Insert(-1, QString()); }, "List index out of bounds (-1)"},
    };
    for (const auto &c : cases) {
        try {
            c.call();
            // Reached only when the call did not throw.
            ADD_FAILURE() << c.what << " raised nothing";
        } catch (const Exception &error) {
            EXPECT_EQ(error.Message().toStdString(), c.message) << c.what;
        }
    }
    // No failed call changed the list.
    EXPECT_EQ(joined(lines(list)), "['only']"); // nothing changed along the way

    TStrings empty;
    EXPECT_THROW(empty.Delete(0), Exception);
    EXPECT_THROW(empty.Strings(0), Exception);
}

TEST(Strings, FindsTextIgnoringCase)
{
    TStrings list;
    // Orders and orders differ only by case, so IndexOf returns the first match: "orders" finds 1.
    // Ärger checks case folding beyond ASCII.
    for (const char *name : {"Customer", "Orders", "orders", "Ärger"})
        list.Add(QString::fromUtf8(name));
    const struct
    {
        const char *text;
        int index;
    } cases[] = {
        {"customer", 0}, {"ORDERS", 1}, {"orders", 1}, {"äRGER", 3}, {"Custom", -1}, {"", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.IndexOf(QString::fromUtf8(c.text)), c.index) << "text '" << c.text << "'";
}

TEST(Strings, TextEndsEveryLineWithCrLf)
{
    TStrings list;
    // An empty list gives empty text, without even a line break.
    EXPECT_EQ(list.Text(), QString());
    list.Add(QStringLiteral("one"));
    list.Add(QString());
    list.Add(QStringLiteral("three"));
    // The empty middle line becomes a bare CR LF, and the last line ends with one too.
    EXPECT_EQ(list.Text(), QStringLiteral("one\r\n\r\nthree\r\n"));

    TStrings copy;
    copy.SetText(list.Text());
    // The trailing CR LF adds no empty line when the text is read back.
    EXPECT_EQ(joined(lines(copy)), "['one','','three']");
}

TEST(Strings, SetTextSplitsOnEveryKindOfLineBreak)
{
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"", "[]"},
        {"a", "['a']"},
        {"a\r\nb\r\n", "['a','b']"},
        {"a\r\nb", "['a','b']"},
        {"a\nb\n", "['a','b']"},
        {"a\nb", "['a','b']"},
        {"a\rb\r", "['a','b']"},
        {"a\rb", "['a','b']"},
        {"\r\n", "['']"},
        {"\r\n\r\n", "['','']"},
        {"a\n\nb", "['a','','b']"},
        {"a\r\r\nb", "['a','','b']"}, // a lone CR, then CR LF
        {"a\n\rb", "['a','','b']"}, // LF then CR are two breaks
        {" a \r\n\tb", "[' a ','\tb']"},
    };
    for (const auto &c : cases) {
        TStrings list;
        // Each case starts with "old" in the list, so it also checks that SetText replaces the
        // list rather than appending. The empty text leaves [].
        list.Add(QStringLiteral("old"));
        list.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(joined(lines(list)), c.expected)
            << "text '" << QString::fromUtf8(c.text).toStdString() << "'";
    }
}

TEST(Strings, AnnouncesChangesOnceAtTheOutermostEndUpdate)
{
    TStrings list;
    int notices = 0;
    QStringList seen;
    list.OnChange = [&](TStrings &changed) {
        ++notices;
        seen = changed.toStringList();
    };

    list.Add(QStringLiteral("a"));
    EXPECT_EQ(notices, 1) << "a change outside an update is announced at once";

    // The updates nest two deep, so only the second EndUpdate closes them.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add(QStringLiteral("b"));
    list.Delete(0);
    list.Insert(0, QStringLiteral("z"));
    list.EndUpdate();
    EXPECT_EQ(notices, 1) << "an inner EndUpdate announces nothing";
    EXPECT_EQ(list.UpdateCount(), 1);
    list.EndUpdate();
    EXPECT_EQ(notices, 2) << "the outermost EndUpdate announces once";
    // a, b, then deleting index 0 leaves b, and inserting z gives z, b; the notice reads the list
    // after all three edits.
    EXPECT_EQ(joined(seen), "['z','b']") << "the notice sees the final list";
    EXPECT_EQ(list.UpdateCount(), 0);

    list.BeginUpdate();
    list.EndUpdate();
    EXPECT_EQ(notices, 2) << "nothing changed, nothing announced";

    // The count stays at 0 rather than going negative, so later changes are announced at once.
    list.EndUpdate(); // one too many is harmless
    EXPECT_EQ(list.UpdateCount(), 0);
    list.Add(QStringLiteral("c"));
    EXPECT_EQ(notices, 3) << "an extra EndUpdate leaves notices immediate";

    // Three lines are set, but only one notice is sent.
    list.SetText(QStringLiteral("1\r\n2\r\n3"));
    EXPECT_EQ(notices, 4) << "SetText is one change";

    TStrings more;
    more.Add(QStringLiteral("4"));
    more.Add(QStringLiteral("5"));
    list.AddStrings(more);
    EXPECT_EQ(notices, 5) << "AddStrings is one change";

    list.Clear();
    EXPECT_EQ(notices, 6);
    list.Clear();
    // Clearing an empty list sends no notice.
    EXPECT_EQ(notices, 6) << "clearing an empty list changes nothing";

    list.BeginUpdate();
    list.Add(QStringLiteral("x"));
    list.EndUpdate();
    list.BeginUpdate();
    list.EndUpdate();
    // The change inside the first update is announced at its EndUpdate, and the empty update that
    // follows adds no notice.
    EXPECT_EQ(notices, 7) << "a change is announced once, not again at the next update";
}
