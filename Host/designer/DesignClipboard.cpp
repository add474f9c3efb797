// Host/designer/DesignClipboard.cpp
//
// Copying components as template text and building them again where they are pasted.
#include "Host/designer/DesignClipboard.h"

#include "Host/core/Exception.h"
#include "Host/report/Band.h"
#include "Host/report/ReportComponent.h"
#include "Host/template/Template.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The top-level object blocks of a template text: an "object" line and everything up to the "end" at
// the same (zero) indentation.
QStringList objectBlocks(const QString &text)
{
    QStringList blocks;
    QStringList current;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (current.isEmpty()) {
            if (line.startsWith(QLatin1String("object ")))
                current.append(line);
            else if (!line.trimmed().isEmpty())
                throw Exception(QStringLiteral("The clipboard holds no components"));
            continue;
        }
        current.append(line);
        if (line.trimmed() == QLatin1String("end") && !line.startsWith(QLatin1Char(' '))) {
            blocks.append(current.join(QLatin1Char('\n')));
            current.clear();
        }
    }
    if (!current.isEmpty() || blocks.isEmpty())
        throw Exception(QStringLiteral("The clipboard holds no components"));
    return blocks;
}

} // namespace

QString ppComponentsToText(const QList<TppComponent *> &components)
{
    QString text;
    for (TppComponent *component : components)
        text += ppWriteComponent(component);
    return text;
}

QList<TppComponent *> ppPasteComponents(const QString &text, TppBand *band, TComponent *root)
{
    static const QRegularExpression header(QStringLiteral("^object\\s+(\\w*)\\s*:\\s*(\\w+)"));
    QList<TComponent *> built;
    try {
        for (QString block : objectBlocks(text)) {
            const QRegularExpressionMatch match = header.match(block);
            if (!match.hasMatch())
                throw Exception(QStringLiteral("The clipboard holds no components"));
            // Named after its class, not its original: the copy lives beside the original.
            const QString className = match.captured(2);
            const QString name = ppUniqueComponentName(className, root);
            block.replace(match.capturedStart(1), match.capturedLength(1), name);
            TComponent *component = ppReadComponent(block, band);
            built.append(component);
            auto *reportComponent = qobject_cast<TppComponent *>(component);
            if (!reportComponent)
                throw Exception(QStringLiteral("%1 is not a report component").arg(className));
            // The user name names one component to the author: the copy's follows its own name.
            reportComponent->SetUserName(QString());
        }
    } catch (...) {
        qDeleteAll(built);
        throw;
    }
    QList<TppComponent *> pasted;
    for (TComponent *component : built)
        pasted.append(static_cast<TppComponent *>(component));
    return pasted;
}
