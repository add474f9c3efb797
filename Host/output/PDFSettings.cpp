// Host/output/PDFSettings.cpp
#include "Host/output/PDFSettings.h"

// Holds document information; Assign copies it whole from another settings object, passing other
// sources to TPersistent.
TppPDFSettings::TppPDFSettings(QObject *parent) : TPersistent(parent) { }

void TppPDFSettings::Assign(const TPersistent *source)
{
    const auto *settings = qobject_cast<const TppPDFSettings *>(source);
    if (!settings) {
        TPersistent::Assign(source);
        return;
    }
    FInfo = settings->FInfo;
}
