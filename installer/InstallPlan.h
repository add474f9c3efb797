// installer/InstallPlan.h
#pragma once
#include "installer/SetupGroups.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One thing the installation makes: a folder, a copy of a payload file, a link as the payload has it,
// or a file the setup writes itself (the menu entries).
struct InstallItem
{
    enum Kind { Folder, File, Link, Written };
    Kind kind = File;
    int group = -1; // index into the payload's groups; -1 for the menu entries
    QString root; // the prefix or the menu folder the target lies in
    QString target; // absolute
    QString source; // File: the payload file; Link: the link's text
    QByteArray bytes; // Written: the content
    qint64 size = 0;
};

// Everything an installation of a payload under a prefix makes, in the order it is made: each group's
// folders before their contents, the groups in the payload's order, then the menu entries.
class InstallPlan
{
public:
    static InstallPlan make(const SetupPayload &payload, const QString &prefix, const QString &menuFolder);

    const QString &prefix() const { return FPrefix; }
    const QString &menuFolder() const { return FMenuFolder; }
    const QList<InstallItem> &items() const { return FItems; }
    const SetupPayload &payload() const { return FPayload; }
    qint64 totalBytes() const;
    // Why the payload cannot be installed as it stands (a link leading out of its group); empty when fine.
    const QString &problem() const { return FProblem; }

    // What stands in the way under the prefix now: files of an earlier installation, a file where a
    // folder is needed, a linked folder that leads out of it. At most limit lines.
    QStringList obstacles(int limit = 8) const;
    // The same in the menu folder.
    QStringList menuObstacles(int limit = 8) const;

private:
    void addFolders(const QString &root, const QString &folder);
    void addPayloadGroup(int group);
    QStringList obstaclesIn(const QString &root, int limit) const;

    SetupPayload FPayload;
    QString FPrefix;
    QString FMenuFolder;
    QList<InstallItem> FItems;
    QSet<QString> FFolders; // the folders planned so far
    QString FProblem;
};
