// Source/components/VandrelControls_p.h
//
// What the files of the VandrelControls unit share with each other and nobody else.
#pragma once
#include "Source/VandrelExport.h"
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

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

// How long a merged text may grow: references whose values would take it past this are not merged,
// and the text ends with an "ERROR: " text saying why. Far beyond any letter or page, and small enough
// that laying the text out stays quick.
inline constexpr qsizetype qxMaxMergedTextLength = 4'000'000;

// The values a merge scan is inside. Each replacement is remembered until the scan has passed it, so a
// reference met inside its own value (directly or through other fields) is recognised. Positions are
// told as the characters still to scan, which a replacement ahead of the scan does not change.
class qxMergeNesting
{
public:
    // What a reference is known by: its pipeline and field, without regard to case.
    static QString Key(const QString &pipelineName, const QString &fieldName)
    {
        return pipelineName.toCaseFolded() + QLatin1Char('.') + fieldName.toCaseFolded();
    }

    // Forgets the values the scan has left, remaining characters before the end.
    void LeavePassed(qsizetype remaining)
    {
        while (!FExpansions.empty() && remaining <= FExpansions.back().remainingAfter) {
            FOpenKeys.remove(FExpansions.back().key);
            FExpansions.pop_back();
        }
    }

    // Whether replacing the reference named key would put it inside its own value, or the text has
    // replaced more references than any sound text needs.
    bool RefusesReplacing(const QString &key) const
    {
        return FOpenKeys.contains(key) || FReplacements >= qxMaxReplacementsPerText;
    }

    // The reference named key was replaced by a value followed by remainingAfter characters.
    void Enter(const QString &key, qsizetype remainingAfter)
    {
        FExpansions.push_back({key, remainingAfter});
        FOpenKeys.insert(key);
        ++FReplacements;
    }

private:
    struct Expansion
    {
        QString key;
        qsizetype remainingAfter;
    };
    std::vector<Expansion> FExpansions;
    QSet<QString> FOpenKeys; // the keys of FExpansions
    int FReplacements = 0;
};
