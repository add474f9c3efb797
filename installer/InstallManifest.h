// installer/InstallManifest.h
//
// The record of an installation the uninstaller works from: the two places it installed into (the prefix
// and the menu folder) and, in the order they were made, the folders it created and the files and links
// it put there, each file with its SHA-256, so that a file changed since is known and kept.
//
//   vandrel-install-manifest 1
//   prefix<TAB>/opt/vandrel
//   menu<TAB>/home/ann/.local/share/applications/Vandrel
//   folder<TAB>prefix<TAB>lib
//   file<TAB>prefix<TAB>lib/libvandrel_host.so.1.3<TAB>5f1c…
//   link<TAB>prefix<TAB>lib/libvandrel_host.so.1<TAB>libvandrel_host.so.1.3
//
// Paths are relative to their place; a path with a tab or a line break is never installed.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

struct ManifestEntry
{
    enum Kind { Folder, File, Link };
    Kind kind = File;
    bool inMenu = false; // under the menu folder, else under the prefix
    QString path; // relative to its place
    QByteArray sha256; // File: hex
    QString linkText; // Link
};

struct InstallManifest
{
    QString prefix;
    QString menuFolder;
    QList<ManifestEntry> entries;

    QByteArray text() const;
    // Reads text; on a malformed line, error says which and the manifest is empty.
    static InstallManifest parse(const QByteArray &text, QString *error);

    // The absolute path of an entry.
    QString absolutePath(const ManifestEntry &entry) const;
};
