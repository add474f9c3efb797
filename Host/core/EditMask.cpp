// Host/core/EditMask.cpp
// Lays stored text out through an edit mask for display: inserts the mask's literals, changes case and
// marks the positions the text leaves empty. It shows what it is given and never rejects a character.
#include "Host/core/EditMask_p.h"

#include "Host/core/Exception.h"

#include <QStringView>
#include <QVarLengthArray>

namespace {

constexpr int MaxSections = 3;
constexpr QChar DefaultBlank = QLatin1Char('_');

enum class CaseChange { None, Upper, Lower };

struct MaskPosition
{
    QChar character; // the literal, or the placeholder letter
    bool isLiteral = false;
    CaseChange caseChange = CaseChange::None;
};

using MaskPositions = QVarLengthArray<MaskPosition, 32>;

struct MaskSections
{
    QStringView layout;
    bool valueHoldsLiterals = true;
    QChar blank = DefaultBlank;
};

[[noreturn]] void throwInvalidMask(const QString &mask, const char *reason)
{
    throw Exception(QStringLiteral("Invalid edit mask '%1': %2").arg(mask, QLatin1String(reason)));
}

bool isPlaceholder(QChar c)
{
    return QStringView(u"09#LlAaCc").contains(c);
}

// Splits at the ';' that are not escaped with '\'.
QVarLengthArray<QStringView, MaxSections> splitSections(const QString &mask)
{
    QVarLengthArray<QStringView, MaxSections> sections;
    const QStringView text(mask);
    int sectionStart = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            if (i + 1 == text.size())
                throwInvalidMask(mask, "it ends with '\\'");
            ++i;
        } else if (text[i] == u';') {
            if (sections.size() + 1 == MaxSections)
                throwInvalidMask(mask, "it has more than three sections");
            sections.append(text.mid(sectionStart, i - sectionStart));
            sectionStart = i + 1;
        }
    }
    sections.append(text.mid(sectionStart));
    return sections;
}

bool readValueHoldsLiterals(const QString &mask, QStringView section)
{
    if (section.isEmpty() || section == u"1")
        return true;
    if (section == u"0")
        return false;
    throwInvalidMask(mask, "the second section must be 0 or 1");
}

QChar readBlank(const QString &mask, QStringView section)
{
    if (section.isEmpty())
        return DefaultBlank;
    if (section.size() == 1)
        return section[0];
    if (section.size() == 2 && section[0] == u'\\')
        return section[1];
    throwInvalidMask(mask, "the blank section must be a single character");
}

MaskSections readSections(const QString &mask)
{
    const auto sections = splitSections(mask);
    MaskSections result;
    result.layout = sections[0];
    if (sections.size() > 1)
        result.valueHoldsLiterals = readValueHoldsLiterals(mask, sections[1]);
    if (sections.size() > 2)
        result.blank = readBlank(mask, sections[2]);
    return result;
}

// Turns the layout section into the positions a value is laid into; the case markers and '!' take no
// position of their own.
MaskPositions readPositions(QStringView layout)
{
    MaskPositions positions;
    CaseChange caseChange = CaseChange::None;
    for (int i = 0; i < layout.size(); ++i) {
        const QChar c = layout[i];
        if (c == u'\\') {
            positions.append({layout[++i], true, caseChange});
        } else if (c == u'>') {
            caseChange = CaseChange::Upper;
        } else if (c == u'<' && i + 1 < layout.size() && layout[i + 1] == u'>') {
            caseChange = CaseChange::None;
            ++i;
        } else if (c == u'<') {
            caseChange = CaseChange::Lower;
        } else if (c != u'!') {
            positions.append({c, !isPlaceholder(c), caseChange});
        }
    }
    return positions;
}

QChar withCaseChange(QChar c, CaseChange caseChange)
{
    switch (caseChange) {
    case CaseChange::Upper:
        return c.toUpper();
    case CaseChange::Lower:
        return c.toLower();
    case CaseChange::None:
        break;
    }
    return c;
}

QString layOut(const MaskSections &sections, const MaskPositions &positions, const QString &value)
{
    QString out;
    out.reserve(positions.size() + value.size());
    int next = 0; // the next value character to place
    for (const MaskPosition &position : positions) {
        if (position.isLiteral) {
            out += position.character;
            // A value saved with its literals carries them at their places; they are the mask's own.
            if (sections.valueHoldsLiterals && next < value.size() && value[next] == position.character)
                ++next;
        } else if (next < value.size()) {
            out += withCaseChange(value[next++], position.caseChange);
        } else {
            out += sections.blank;
        }
    }
    // Text the mask has no room for is still shown rather than lost.
    out += QStringView(value).mid(next);
    return out;
}

} // namespace

QString FormatMaskText(const QString &mask, const QString &value)
{
    if (mask.isEmpty())
        return value;
    const MaskSections sections = readSections(mask);
    const MaskPositions positions = readPositions(sections.layout);
    if (positions.isEmpty())
        return value;
    return layOut(sections, positions, value);
}
