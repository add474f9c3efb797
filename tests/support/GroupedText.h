// tests/support/GroupedText.h — the text of a grouped report read back from its PDF, taken apart by
// group: the lines printed under each heading, and the totals they end with.
#pragma once
#include <QMap>
#include <QMultiMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {

// What a report printed under each group heading (a line holding the heading alone): the lines up to
// the next heading. A heading printed twice (a group broken up) is a failure.
using GroupLines = QMap<QString, QStringList>;

inline GroupLines linesUnderHeadings(const QString &text, const QStringList &headings)
{
    GroupLines groups;
    QString current;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (headings.contains(line)) {
            EXPECT_FALSE(groups.contains(line)) << "group printed twice: " << line.toStdString();
            current = line;
            groups[current];
        } else if (!current.isEmpty()) {
            groups[current].append(line);
        }
    }
    return groups;
}

// The value on the line that starts with caption ("Count 3" → "3"); empty when no line does.
inline QString totalAfter(const QStringList &lines, const QString &caption)
{
    for (const QString &line : lines) {
        if (line.startsWith(caption + QLatin1Char(' ')))
            return line.mid(caption.size() + 1).trimmed();
    }
    return {};
}

inline bool anyLineHolds(const QStringList &lines, const QString &text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.contains(text); });
}

// Checks that text prints every member under its group's heading (the keys of membersOfGroup), each
// group once, and ends each group with "countCaption N", N its number of members.
inline void expectEachMemberUnderItsGroupWithCount(const QString &text,
                                                   const QMultiMap<QString, QString> &membersOfGroup,
                                                   const QString &countCaption)
{
    const GroupLines groups = linesUnderHeadings(text, membersOfGroup.uniqueKeys());
    ASSERT_EQ(groups.keys(), membersOfGroup.uniqueKeys()) << text.toStdString();
    for (const QString &group : membersOfGroup.uniqueKeys()) {
        const QStringList members = membersOfGroup.values(group);
        for (const QString &member : members)
            EXPECT_TRUE(anyLineHolds(groups[group], member))
                << member.toStdString() << " under " << group.toStdString();
        EXPECT_EQ(totalAfter(groups[group], countCaption), QString::number(members.size()))
            << group.toStdString();
    }
}

} // namespace testing_support
