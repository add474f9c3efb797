// Host/model/PackageFileCheck_p.h
#pragma once
#include <QString>

// Checks made on a package file before it is opened at all: opening a shared library runs its
// constructors, and mapping one that is shorter than its headers say ends the process with SIGBUS at
// the first touch of a missing page. Each returns an empty text when the file passes, else why not.

struct PackageFileCheck
{
    enum Verdict { Fine, NotALibrary, Damaged } verdict = Fine;
    QString reason; // empty when Fine
};

// Whether the file is a shared library for this machine whose headers and segments lie inside it.
PackageFileCheck ppCheckSharedLibrary(const QString &path);

// Nobody but root and the program's owner can change what path holds: its owner is one of them and
// neither its group nor others may write it. Said of a folder, it covers the files put into it.
QString ppOthersCanWriteProblem(const QString &path);
