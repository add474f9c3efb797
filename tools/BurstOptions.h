// tools/BurstOptions.h
#pragma once
#include "Host/report/Shard.h"

#include <QCommandLineOption>
#include <QString>

#include <optional>

class CommandLine;
class TppGroup;
class TppReport;

// How print splits a run: into one file per value of a group (--burst GROUP), and into N disjoint
// shares of the group's values of which this process prints one (--shard K/N, on the --burst group or
// on --shard-group GROUP).
struct BurstRequest
{
    QString burstGroup; // empty: one output
    QString shardGroup; // the group whose values are shared out; the burst group unless given
    std::optional<TppShard> shard;

    bool bursting() const { return !burstGroup.isEmpty(); }
};

struct BurstOptions
{
    QCommandLineOption burst;
    QCommandLineOption shard;
    QCommandLineOption shardGroup;

    BurstOptions();
    void addTo(CommandLine &line) const;
    // Raises UsageError for a malformed K/N, --shard without a group, or --shard-group without --shard.
    BurstRequest read(const CommandLine &line) const;
};

// The report's group named name (its component name, without regard to case); raises Exception
// listing the groups there are.
TppGroup *ppReportGroupNamed(TppReport *report, const QString &name, const char *option);

// Sets the report's burst group and the filter of its shard group.
void ppApplyBurstRequest(const BurstRequest &request, TppReport *report);
