// installer/SetupGroups.h
#pragma once
#include <QList>
#include <QString>

// A group of the installation: one install component of the build, staged in the payload folder of the
// same name, installed under the prefix as it was staged.
struct SetupGroup
{
    QString component; // the payload folder: "Libraries"
    QString name; // as the setup names it while copying: "LIB"
    QString description;
};

// The payload the setup installs from: PAYLOAD/components.txt names the components in the order they
// install, each staged in PAYLOAD/<Component> (installer/StagePayload.cmake).
struct SetupPayload
{
    QString folder;
    QList<SetupGroup> groups;
    QString problem; // why the payload cannot be installed; empty when it can

    // Reads folder; problem says what is missing.
    static SetupPayload read(const QString &folder);
    bool hasComponent(const QString &component) const;
};

// The component every installation needs first: the uninstaller, so that whatever is put in place can be
// taken away again.
inline constexpr char setupUninstallComponent[] = "Uninstall";
