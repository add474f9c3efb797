// Samples/qxaSamplesDatabaseFile.h
#pragma once
#include <QString>

// The sample database the program works on. It is found beside the program's file, so a copy of the
// program moved with its database keeps working. Where that database cannot be written (a program
// installed for every user), the program works on a copy in the user's data folder, made on the first
// start, so that templates can still be saved. Raises Exception, with the reason, when there is no
// database beside the program or it cannot be read or copied.
QString qxaSamplesDatabasePath(const QString &programFolder, const QString &userDataFolder);
