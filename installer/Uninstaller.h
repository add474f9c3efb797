// installer/Uninstaller.h
#pragma once
#include "installer/InstallManifest.h"

#include <QString>
#include <QStringList>

// Takes an installation away by its record: exactly the files, links and folders the setup made, and
// nothing else. A file changed since it was installed, a link pointing elsewhere now, and a folder that
// holds files the setup did not put there stay, and are reported. The record is checked whole before
// anything is removed: it must lie where the setup writes it inside the prefix it names, and every path
// must lie inside the prefix or the menu folder, also with linked folders resolved.
class Uninstaller
{
public:
    // Reads the record at manifestPath; problem() says why it cannot be used.
    explicit Uninstaller(const QString &manifestPath);

    const QString &problem() const { return FProblem; }
    const QString &prefix() const { return FManifest.prefix; }

    // Removes the installation; true when nothing of it stays.
    bool run();
    const QStringList &removed() const { return FRemoved; }
    const QStringList &kept() const { return FKept; } // "path: why"

private:
    QString entryProblem(const ManifestEntry &entry) const;
    void removeEntry(const ManifestEntry &entry);

    QString FManifestPath;
    InstallManifest FManifest;
    QString FProblem;
    QStringList FRemoved;
    QStringList FKept;
};
