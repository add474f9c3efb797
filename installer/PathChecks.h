// installer/PathChecks.h
//
// Checks on the folders a user names for the installation, and on paths the setup and the uninstaller
// are about to touch.
#pragma once
#include <QString>

// The folder the user typed as an absolute, clean path: "~" and "~/..." stand for the home folder. Empty
// for an empty or relative path, which names no place that stays the same.
QString setupAbsoluteFolder(const QString &typed);

// What keeps the setup from installing into folder (absolute); empty when nothing does. A folder that
// does not exist yet is fine when the nearest existing folder above it can be written; a name with a tab
// or a line break is refused, as the installation's record could not name it.
QString setupFolderProblem(const QString &folder);

// Whether path lies inside root (or is root), compared as clean absolute paths.
bool setupPathWithin(const QString &path, const QString &root);

// Whether the existing part of path, with every link resolved, still lies inside root (also resolved):
// a linked folder inside root may lead elsewhere, and nothing is written or removed through one.
bool setupResolvesWithin(const QString &path, const QString &root);
