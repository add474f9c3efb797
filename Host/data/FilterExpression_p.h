// Host/data/FilterExpression_p.h
#pragma once
#include "Host/core/Variant.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The language of a data set's Filter: `Name = 'Smith' and (Amount >= 100 or not Paid)`, `Region is null`.
namespace DataSetFilter {

// Comparisons with a null are unknown, as in SQL; a record is shown only when its filter is True.
enum class Truth { False, True, Unknown };

// Parentheses nested deeper than this are refused: parsing and evaluating recurse once per level, and a
// hostile filter must not run them off the end of the stack.
inline constexpr int MaxNestingDepth = 64;

using FieldValueReader = std::function<Variant(int fieldIndex)>;
using FieldIndexResolver = std::function<int(const QString &fieldName)>; // -1 for an unknown name

// Thrown while compiling, so that the data set can word the error as every unknown field is worded.
struct UnknownFilterField
{
    QString name;
};

class CompiledFilter;

// A filter parsed once, with its field names resolved to indexes, evaluated on each record.
class FilterExpression
{
public:
    // Raises Exception "<what> at position n" for bad syntax or nesting past MaxNestingDepth, or
    // UnknownFilterField.
    static FilterExpression compile(const QString &text, const FieldIndexResolver &resolve);

    // Raises Exception for values that cannot be compared ("abc" with 5).
    Truth evaluate(const FieldValueReader &read) const;

private:
    std::shared_ptr<const CompiledFilter> FCompiled;
};

// Compares two values the way a user means them: text with text, a date with ISO text, a boolean with
// "True"/"False", numbers with numbers (a numeric string as a number). nullopt when the two cannot be
// compared at all.
std::optional<int> compareLoosely(const Variant &a, const Variant &b, Qt::CaseSensitivity caseSensitivity);

} // namespace DataSetFilter
