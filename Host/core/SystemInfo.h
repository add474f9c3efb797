// Host/core/SystemInfo.h
#pragma once
#include "Host/core/HostExport.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the operating system and the running program tell about the process: who runs it, on which
// computer, from which file and with which arguments, and what the program declares about itself.
//
// A program declares its name, organisation and version through QCoreApplication, and a description
// and a copyright notice through ppDeclareApplication (usually from texts its build embeds). A program
// that declares none of these has no version information: every declared text then reads empty.

// Declares the program's description and copyright notice, which the version information reports with what
// QCoreApplication knows of it.
VANDREL_HOST_EXPORT void ppDeclareApplication(const QString &description, const QString &copyright);

// What the program declares about itself, as a version resource would tell it.
struct VANDREL_HOST_EXPORT ppApplicationVersionInfo
{
    QString companyName; // the organisation
    // These are the copyright notice and the program's versions and product name, as declared.
    QString legalCopyright;
    QString fileVersion;
    QString productName;
    QString productVersion;
    QString comments; // the description
    QString title; // the name shown to users
};
// Empty texts throughout when the program declared nothing about itself.
VANDREL_HOST_EXPORT ppApplicationVersionInfo ppDeclaredVersionInfo();

// The full path of the running program's file; empty when the system cannot tell.
VANDREL_HOST_EXPORT QString ppProgramPath();
// The arguments the process was started with (as the system kept them), the program's own name left
// out.
VANDREL_HOST_EXPORT QStringList ppProgramArguments();
// The logged-on user's name and the computer's name; nothing when the system cannot tell.
VANDREL_HOST_EXPORT std::optional<QString> ppUserName();
VANDREL_HOST_EXPORT std::optional<QString> ppComputerName();
