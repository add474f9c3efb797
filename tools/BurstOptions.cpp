// tools/BurstOptions.cpp
//
// Reading --burst, --shard and --shard-group, and setting the report to split its run accordingly.
#include "tools/BurstOptions.h"

#include "Host/core/Exception.h"
#include "Host/report/Group.h"
#include "Host/report/Report.h"
#include "tools/CommandLine.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// More shares than this is a mistake in the command rather than a plan.
constexpr int maxShareCount = 100000;

} // namespace

// Each of the three options takes one value; the third argument is the placeholder shown in the
// help text.
BurstOptions::BurstOptions()
    : burst(QStringLiteral("burst"),
            QStringLiteral("write one file per value of the group GROUP (the group's\n"
                           "component name, as TppGroup 'CustomerGroup'), each named from its\n"
                           "first record: --out 'invoices/{Customer}.pdf' ({Field} of the\n"
                           "report's pipeline, or {Pipeline.Field}); .pdf or .vra files,\n"
                           "page numbers and totals counted per file"),
            QStringLiteral("GROUP")),
      shard(QStringLiteral("shard"),
            QStringLiteral("print only share K of N of the group's values (K from 1; a\n"
                           "value's share is the FNV-1a hash of its text modulo N), so that N\n"
                           "processes or machines print a run between them; the group is\n"
                           "the --burst group or --shard-group's"),
            QStringLiteral("K/N")),
      shardGroup(QStringLiteral("shard-group"),
                 QStringLiteral("the group whose values --shard shares out, when it is not the\n"
                                "--burst group (or there is none)"),
                 QStringLiteral("GROUP"))
{
}

// Registers all three options, which read then looks up on the same CommandLine.
void BurstOptions::addTo(CommandLine &line) const
{
    for (const QCommandLineOption &option : {burst, shard, shardGroup})
        line.addOption(option);
}

BurstRequest BurstOptions::read(const CommandLine &line) const
{
    BurstRequest request;
    // An unset option reads as empty, so an empty burstGroup means there is no --burst.
    request.burstGroup = line.value(burst).trimmed();
    if (line.isSet(burst) && request.burstGroup.isEmpty())
        line.fail(QStringLiteral("--burst takes the name of a group of the report"));
    // The shard group defaults to the burst group: "--burst G --shard 1/2" shares out G.
    request.shardGroup = line.isSet(shardGroup) ? line.value(shardGroup).trimmed() : request.burstGroup;
    // --shard-group has no meaning without --shard.
    if (line.isSet(shardGroup) && !line.isSet(shard))
        line.fail(QStringLiteral("--shard-group is for --shard K/N only"));
    if (!line.isSet(shard))
        return request;
    // Capping each number at nine digits keeps toInt within int range; blanks around the parts are
    // allowed, so " 2 / 5 " gives K=2, N=5.
    static const QRegularExpression share(QStringLiteral(R"(^\s*(\d{1,9})\s*/\s*(\d{1,9})\s*$)"));
    const QRegularExpressionMatch match = share.match(line.value(shard));
    // A value that does not match reads as 0/0, which the range check below refuses.
    const int index = match.hasMatch() ? match.captured(1).toInt() : 0;
    const int count = match.hasMatch() ? match.captured(2).toInt() : 0;
    // Refuses values such as "0/3", "4/3", "1/0" and "1/100001".
    if (count < 1 || count > maxShareCount || index < 1 || index > count)
        line.fail(QStringLiteral("--shard takes K/N with 1 <= K <= N <= %1, not '%2'")
                      .arg(maxShareCount)
                      .arg(line.value(shard)));
    // Reached with --shard but with neither --burst nor --shard-group to name a group.
    if (request.shardGroup.isEmpty())
        line.fail(
            QStringLiteral("--shard needs a group to share out: give --burst GROUP or --shard-group GROUP"));
    request.shard = TppShard {index, count};
    return request;
}

// Matches the group's component name, ignoring case, and the first match wins; otherwise the error
// lists each group as "Name (description)", and option names the flag the user gave.
TppGroup *ppReportGroupNamed(TppReport *report, const QString &name, const char *option)
{
    const QList<TppGroup *> groups = report->Groups();
    QStringList known;
    for (TppGroup *group : groups) {
        if (group->Name().compare(name, Qt::CaseInsensitive) == 0)
            return group;
        known.append(QStringLiteral("%1 (%2)").arg(group->Name(), group->GetDescription()));
    }
    throw Exception(QStringLiteral("--%1 %2: the report '%3' has no group of that name (%4)")
                        .arg(QLatin1String(option), name, report->Name(),
                             known.isEmpty()
                                 ? QStringLiteral("it has no groups")
                                 : QStringLiteral("its groups: ") + known.join(QStringLiteral(", "))));
}

// The burst group is set before the filter; when the shard group came from --burst, the error
// names --burst. The lambda captures the shard by value, so it outlives the request, and keeps
// only the values the shard holds.
void ppApplyBurstRequest(const BurstRequest &request, TppReport *report)
{
    if (request.bursting())
        report->SetBurstGroup(ppReportGroupNamed(report, request.burstGroup, "burst"));
    if (request.shard) {
        const TppShard shard = *request.shard;
        report->SetGroupFilter(
            ppReportGroupNamed(report, request.shardGroup,
                               request.shardGroup == request.burstGroup ? "burst" : "shard-group"),
            [shard](const Variant &value) { return shard.Holds(value); });
    }
}
