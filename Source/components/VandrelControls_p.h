// Source/components/VandrelControls_p.h
//
// What the files of the VandrelControls unit share with each other and nobody else.
#pragma once
#include "Source/VandrelExport.h"
#include <QList>
#include <QString>
#include <QStringList>

// The editor registry's part of the unit's start and end.
VANDREL_RT_EXPORT void qxStartEditorRegistry();
VANDREL_RT_EXPORT void qxEndEditorRegistry();

// "ERROR: " followed by message: how the components print what went wrong instead of their text.
VANDREL_RT_EXPORT QString qxErrorText(const QString &message);
// The text's lines, split at CR LF, LF or CR.
VANDREL_RT_EXPORT QStringList qxSplitAtLineBreaks(const QString &text);
// Tab stops held one number of thousandths of a millimetre per line, as positions; lines that are not
// numbers are passed over.
VANDREL_RT_EXPORT QList<int> qxTabStopPositions(const QStringList &tabStopsMMThou);

// How many references one text may replace in a print: beyond it a value is taken to expand itself
// without end, and prints the recursion error instead.
inline constexpr int qxMaxReplacementsPerText = 100000;
