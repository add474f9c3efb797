// Host/data/SqlConnection.h
#pragma once
#include "Host/core/HostExport.h"

#include <QList>
#include <QString>

#include <optional>

// Where a database lives and who connects, as a connection file or a program gives it: what is set
// replaces the module's own setting, what is not set leaves it alone. The password sits here only on its
// way to a connection: a template never holds one.
struct VANDREL_HOST_EXPORT TSqlConnectionSettings
{
    // These are the connection settings, each replacing the module's own when set.
    std::optional<QString> DriverName;
    std::optional<QString> HostName;
    std::optional<int> Port;
    std::optional<QString> UserName;
    std::optional<QString> Password;
    std::optional<QString> DatabaseName;
};

// A connection file: one section a database, named as the module names its database component, with
// the settings that database connects with:
//
//   # the demo listing from the office server
//   [Database]
//   driver = PostgreSQL
//   host = db.example.com
//   port = 5432
//   user = reports
//   password = ...
//   database = sales
//
// Blank lines and lines starting with '#' or ';' are skipped; a value may be put in double quotes to
// keep blanks at its ends. Reading is all or nothing: an unknown key, a line outside a section, a
// section named twice or a port that is not a number raises Exception naming the file and line (never
// the value, which may be the password, nor a key that is not a plain word). The file must be a regular
// file of at most 64 KB that no other user can change (else another user could send the password to a
// server of theirs), and one that holds a password must be readable by its owner alone.
class VANDREL_HOST_EXPORT TSqlConnectionFile
{
public:
    // Raises Exception when the file cannot be read, is no regular file, is larger than 64 KB, is
    // malformed, may be written by group or others, or holds a password while group or others may read it.
    static TSqlConnectionFile Load(const QString &path);
    // The text of a connection file; sourceName names it in errors.
    static TSqlConnectionFile Parse(const QString &text, const QString &sourceName);

    // The section of a database, its name compared without regard to case; nullptr when there is none.
    const TSqlConnectionSettings *Find(const QString &databaseName) const;
    // Whether any section of the file sets a password.
    bool HoldsPassword() const;

private:
    struct Section
    {
        QString name;
        TSqlConnectionSettings settings;
    };
    QList<Section> FSections;
};

// text with every password a connection string may carry replaced by asterisks: the one in a URI's user
// part (postgresql://user:secret@host/db) and a password=... setting (libpq's key=value form, a URI's
// query). For messages that repeat a database name, which may be such a string.
VANDREL_HOST_EXPORT QString ppMaskConnectionSecrets(const QString &text);
