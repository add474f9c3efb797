// tests/support/PdfInfo.h — a PDF's document information as poppler's pdfinfo reads it.
#pragma once
#include <QHash>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

// What pdfinfo says, field by field ("Title", "Author", ...), as UTF-8.
inline QHash<QString, QString> pdfinfoFields(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    if (!info.waitForFinished(60000) || info.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo failed on " << path.toStdString();
        return {};
    }
    QHash<QString, QString> fields;
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return fields;
}

} // namespace testing_support
