// Host/data/FilterExpression.cpp
//
// The filter language of data sets: a small expression grammar (comparisons, and/or/not, is null,
// parentheses) parsed once per Filter text and evaluated on every record with three-valued logic, so
// that a comparison with a null is unknown, as in SQL. The text never reaches a database.
#include "Host/data/FilterExpression_p.h"

#include "Host/core/Exception.h"

#include <QScopedValueRollback>

#include <memory>
#include <vector>

namespace DataSetFilter {

namespace detail {

// Turns a comparison's difference into -1, 0 or 1, so the string compare in compareLoosely answers
// like Variant::compare; for example 7 becomes 1 and -3 becomes -1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

bool isText(const Variant &value)
{
    return value.type() == TVarType::String;
}

// Keeps a value as qint32 when it survives the round trip and as qint64 otherwise: 5 becomes a
// qint32, 3000000000 stays a qint64.
Variant smallestInteger(qint64 value)
{
    return value == static_cast<qint32>(value) ? Variant(static_cast<qint32>(value)) : Variant(value);
}

// A double is negated as a double; any other number goes through qint64 and back through
// smallestInteger, so the literal 2147483648, which is lexed as a qint64, becomes -2147483648 as a
// qint32.
Variant negated(const Variant &number)
{
    return number.type() == TVarType::Double ? Variant(-number.toDouble())
                                             : smallestInteger(-number.toInt64());
}

Truth truthOf(bool value)
{
    return value ? Truth::True : Truth::False;
}

// One lexical unit of a filter; a list of tokens always ends with an End token, so the parser
// always has a token to peek at.
struct FilterToken
{
    enum Kind { End, Name, Text, Number, Symbol, LeftParen, RightParen } kind = End;
    QString text; // a name, the contents of a string, or a symbol
    Variant number;
    bool bracketed = false; // a [name] is never a keyword
    int position = 1; // 1-based, for messages
};

// Splits a filter's text into tokens. It keeps a reference to the text, so the text must outlive
// the lexer; compile uses it only within one expression.
class FilterLexer
{
public:
    explicit FilterLexer(const QString &text) : FText(text) { }

    // Raises a message without the data set's name; the caller adds it.
    QList<FilterToken> tokens()
    {
        QList<FilterToken> result;
        for (;;) {
            skipBlanks();
            FilterToken token;
            // The position is taken after the blanks and before the token is read, so messages
            // point at where the token starts.
            token.position = FPos + 1;
            if (FPos >= FText.size()) {
                result.append(token);
                return result;
            }
            // The first character picks the reader. A '.' starts a number only when a digit
            // follows, as in ".5"; otherwise it goes to readSymbol, which rejects it.
            const QChar c = FText[FPos];
            if (c == QLatin1Char('\''))
                readText(token);
            else if (c == QLatin1Char('['))
                readBracketedName(token);
            else if (c.isLetter() || c == QLatin1Char('_'))
                readName(token);
            else if (c.isDigit() || (c == QLatin1Char('.') && nextIsDigit()))
                readNumber(token);
            else if (c == QLatin1Char('(') || c == QLatin1Char(')'))
                readParenthesis(token);
            else
                readSymbol(token);
            result.append(token);
        }
    }

private:
    [[noreturn]] void fail(const QString &what, int position) const
    {
        throw Exception(QStringLiteral("%1 at position %2").arg(what).arg(position));
    }

    void skipBlanks()
    {
        while (FPos < FText.size() && FText[FPos].isSpace())
            ++FPos;
    }

    bool nextIsDigit() const { return FPos + 1 < FText.size() && FText[FPos + 1].isDigit(); }

    // Reads a quoted string, given FPos on the opening quote. For example 'it''s' yields it's.
    // Running off the end reports the opening quote's position.
    void readText(FilterToken &token)
    {
        token.kind = FilterToken::Text;
        const int start = FPos + 1;
        for (++FPos; FPos < FText.size(); ++FPos) {
            if (FText[FPos] != QLatin1Char('\'')) {
                token.text += FText[FPos];
            } else if (FPos + 1 < FText.size() && FText[FPos + 1] == QLatin1Char('\'')) {
                token.text += QLatin1Char('\''); // a doubled quote stands for one quote
                ++FPos;
            } else {
                ++FPos;
                return;
            }
        }
        fail(QStringLiteral("unterminated string"), start);
    }

    void readParenthesis(FilterToken &token)
    {
        token.kind = FText[FPos] == QLatin1Char('(') ? FilterToken::LeftParen : FilterToken::RightParen;
        ++FPos;
    }

    // Takes everything up to the first ']' and trims it, so "[ Order Date ]" names the field
    // "Order Date". A bracketed name cannot contain ']', and it is marked bracketed so that [and]
    // names a field rather than the keyword.
    void readBracketedName(FilterToken &token)
    {
        const int start = FPos + 1;
        const qsizetype close = FText.indexOf(QLatin1Char(']'), FPos);
        if (close < 0)
            fail(QStringLiteral("missing ]"), start);
        token.kind = FilterToken::Name;
        token.bracketed = true;
        token.text = FText.mid(FPos + 1, close - FPos - 1).trimmed();
        FPos = static_cast<int>(close) + 1;
    }

    // A name runs over letters, digits and underscores; whether it is a keyword is left to the
    // parser.
    void readName(FilterToken &token)
    {
        token.kind = FilterToken::Name;
        const int start = FPos;
        while (FPos < FText.size() && (FText[FPos].isLetterOrNumber() || FText[FPos] == QLatin1Char('_')))
            ++FPos;
        token.text = FText.mid(start, FPos - start);
    }

    // Reads digits, an optional fraction and an optional exponent. The exponent counts only when
    // digits follow it, so "1e" reads as the number 1 followed by the name e. "12" gives a qint32,
    // "1.5" and "1e3" give doubles, and a whole number too large for qint64 fails toLongLong and
    // falls back to a double.
    void readNumber(FilterToken &token)
    {
        token.kind = FilterToken::Number;
        const int start = FPos;
        bool fractional = false;
        while (FPos < FText.size() && FText[FPos].isDigit())
            ++FPos;
        if (FPos < FText.size() && FText[FPos] == QLatin1Char('.')) {
            fractional = true;
            for (++FPos; FPos < FText.size() && FText[FPos].isDigit();)
                ++FPos;
        }
        if (FPos < FText.size() && (FText[FPos] == QLatin1Char('e') || FText[FPos] == QLatin1Char('E'))) {
            int p = FPos + 1;
            if (p < FText.size() && (FText[p] == QLatin1Char('+') || FText[p] == QLatin1Char('-')))
                ++p;
            if (p < FText.size() && FText[p].isDigit()) {
                fractional = true;
                for (FPos = p; FPos < FText.size() && FText[FPos].isDigit();)
                    ++FPos;
            }
        }
        const QString digits = FText.mid(start, FPos - start);
        bool ok = false;
        const qint64 whole = fractional ? 0 : digits.toLongLong(&ok);
        token.number = ok ? smallestInteger(whole) : Variant(digits.toDouble());
    }

    // The two-character symbols are listed first, so "<=" is not read as "<" followed by "=". A
    // character that matches none of the symbols raises an error at its own position.
    void readSymbol(FilterToken &token)
    {
        static const char *const symbols[] = {"<>", "!=", "<=", ">=", "=", "<", ">", "-", "+"};
        for (const char *symbol : symbols) {
            const QLatin1String candidate(symbol);
            if (QStringView(FText).mid(FPos).startsWith(candidate)) {
                token.kind = FilterToken::Symbol;
                token.text = candidate;
                FPos += static_cast<int>(candidate.size());
                return;
            }
        }
        fail(QStringLiteral("unexpected character '%1'").arg(FText[FPos]), FPos + 1);
    }

    const QString &FText;
    int FPos = 0;
};

enum class CompareOp { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

// One side of a comparison: either a field, found by index through the resolver, or a literal
// value.
struct FilterOperand
{
    int fieldIndex = -1; // a literal when -1
    Variant literal;
};

// And and Or hold every operand of a chain ("a and b and c") side by side, so the tree is only as deep
// as the filter's parentheses, however long the chains: evaluating it and freeing it recurse no deeper.
struct FilterNode
{
    // IsTrue is the kind a lone operand keeps, such as a boolean field used as the whole
    // condition.
    enum Kind { And, Or, Not, Compare, IsNull, IsTrue } kind = IsTrue;
    std::vector<std::unique_ptr<FilterNode>> operands; // of And, Or and Not
    FilterOperand first, second;
    CompareOp op = CompareOp::Equal;
    bool negated = false; // "is not null"
};

} // namespace detail

using namespace detail;

// The parsed tree of one filter and its evaluation.
class CompiledFilter
{
public:
    // Raises "<what> at position n", or UnknownFilterField.
    static CompiledFilter compile(const QString &text, const FieldIndexResolver &resolve)
    {
        // Parses the whole text and then demands the End token. "a = 1 b" parses "a = 1" and fails
        // with "unexpected 'b' at position 7".
        CompiledFilter expression;
        Parser parser {FilterLexer(text).tokens(), resolve};
        expression.FRoot = parser.parseOr();
        if (parser.peek().kind != FilterToken::End)
            parser.fail(QStringLiteral("unexpected '%1'").arg(parser.describe(parser.peek())));
        return expression;
    }

    // compare raises for values that cannot be compared.
    Truth evaluate(const FieldValueReader &read) const { return evaluate(*FRoot, read); }

private:
    // A recursive-descent parser. Precedence runs from or (loosest), through and and not, down to
    // a single condition or a parenthesised filter.
    struct Parser
    {
        QList<FilterToken> tokens;
        const FieldIndexResolver &resolve;
        int index = 0;
        int depth = 0; // parentheses open around the token being read

        const FilterToken &peek() const { return tokens[index]; }
        // Never moves past the last token, which is End, so peek stays valid after the text runs
        // out.
        FilterToken take()
        {
            FilterToken token = tokens[index];
            if (index < tokens.size() - 1)
                ++index;
            return token;
        }

        // Reports the position of the current token, the one that could not be used.
        [[noreturn]] void fail(const QString &what) const
        {
            throw Exception(QStringLiteral("%1 at position %2").arg(what).arg(peek().position));
        }

        QString describe(const FilterToken &token) const
        {
            switch (token.kind) {
            case FilterToken::End:
                return QStringLiteral("end of text");
            case FilterToken::Text:
                return QLatin1Char('\'') + token.text + QLatin1Char('\'');
            case FilterToken::Number:
                return token.number.toString();
            case FilterToken::LeftParen:
                return QStringLiteral("(");
            case FilterToken::RightParen:
                return QStringLiteral(")");
            default:
                return token.text;
            }
        }

        // Matches names case-insensitively. A bracketed name never matches, so [or] can name a
        // field.
        bool isKeyword(const char *keyword) const
        {
            const FilterToken &token = peek();
            return token.kind == FilterToken::Name && !token.bracketed
                && token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
        }

        bool acceptKeyword(const char *keyword)
        {
            if (!isKeyword(keyword))
                return false;
            take();
            return true;
        }

        static std::unique_ptr<FilterNode> over(FilterNode::Kind kind, std::unique_ptr<FilterNode> operand)
        {
            auto node = std::make_unique<FilterNode>();
            node->kind = kind;
            node->operands.push_back(std::move(operand));
            return node;
        }

        // One node for a whole chain of the keyword; a single operand stands alone.
        template<typename ParseOperand>
        std::unique_ptr<FilterNode> parseChain(const char *keyword, FilterNode::Kind kind,
                                               ParseOperand parseOperand)
        {
            // "a and b and c" becomes one And node with three operands, while "a" alone is
            // returned as it is, with no chain around it.
            auto first = parseOperand();
            if (!isKeyword(keyword))
                return first;
            auto chain = over(kind, std::move(first));
            while (acceptKeyword(keyword))
                chain->operands.push_back(parseOperand());
            return chain;
        }

        std::unique_ptr<FilterNode> parseOr()
        {
            return parseChain("or", FilterNode::Or, [this] { return parseAnd(); });
        }

        std::unique_ptr<FilterNode> parseAnd()
        {
            return parseChain("and", FilterNode::And, [this] { return parseNot(); });
        }

        // "not not x" is x, unknown included, so a run of nots is counted rather than nested.
        std::unique_ptr<FilterNode> parseNot()
        {
            // "not not x" parses to x itself, and "not not not x" to a single Not over x.
            bool negate = false;
            while (acceptKeyword("not"))
                negate = !negate;
            auto condition = parseCondition();
            return negate ? over(FilterNode::Not, std::move(condition)) : std::move(condition);
        }

        std::unique_ptr<FilterNode> parseCondition()
        {
            if (peek().kind == FilterToken::LeftParen) {
                // The depth is checked before the '(' is taken, so the error points at that
                // parenthesis.
                if (depth >= MaxNestingDepth)
                    fail(QStringLiteral("parentheses nested more than %1 levels deep").arg(MaxNestingDepth));
                take();
                // Restores depth when the inner filter returns or throws.
                const QScopedValueRollback<int> nested(depth, depth + 1);
                auto inner = parseOr();
                if (peek().kind != FilterToken::RightParen)
                    fail(QStringLiteral("expected ) instead of %1").arg(describe(peek())));
                take();
                return inner;
            }
            auto node = std::make_unique<FilterNode>();
            node->first = parseOperand();
            if (acceptKeyword("is")) {
                node->kind = FilterNode::IsNull;
                node->negated = acceptKeyword("not");
                if (!acceptKeyword("null"))
                    fail(QStringLiteral("expected null instead of %1").arg(describe(peek())));
                return node;
            }
            // No comparison symbol follows, so the node stays IsTrue with only its first operand.
            // A following "-" or "+" is a Symbol and so goes on to parseCompareOp, which rejects
            // it.
            if (peek().kind != FilterToken::Symbol)
                return node; // a lone boolean operand
            node->kind = FilterNode::Compare;
            node->op = parseCompareOp();
            // "x = null" becomes "x is null", and "x <> null" becomes "x is not null". Other
            // operators with null are rejected.
            if (isKeyword("null")) {
                // "= null" is the habit of many; it means "is null" here rather than never matching.
                if (node->op != CompareOp::Equal && node->op != CompareOp::NotEqual)
                    fail(QStringLiteral("null can only be compared with = or <>"));
                take();
                node->kind = FilterNode::IsNull;
                node->negated = node->op == CompareOp::NotEqual;
                return node;
            }
            node->second = parseOperand();
            return node;
        }

        // Matches the whole symbol text. The lexer has already split "<=" from "<", so the order
        // of this table does not matter.
        CompareOp parseCompareOp()
        {
            const FilterToken token = peek();
            static const struct
            {
                const char *symbol;
                CompareOp op;
            } ops[] = {{"=", CompareOp::Equal},          {"<>", CompareOp::NotEqual},
                       {"!=", CompareOp::NotEqual},      {"<", CompareOp::Less},
                       {">", CompareOp::Greater},        {"<=", CompareOp::LessOrEqual},
                       {">=", CompareOp::GreaterOrEqual}};
            for (const auto &candidate : ops) {
                if (token.text == QLatin1String(candidate.symbol)) {
                    take();
                    return candidate.op;
                }
            }
            fail(QStringLiteral("expected a comparison instead of %1").arg(describe(token)));
        }

        FilterOperand parseOperand()
        {
            FilterOperand operand;
            const FilterToken token = peek();
            // A sign applies only to a number literal that follows it. "- 5" works because blanks
            // are skipped, but "-x" fails.
            const bool signedNumber = token.kind == FilterToken::Symbol
                && (token.text == QLatin1String("-") || token.text == QLatin1String("+"));
            if (signedNumber) {
                take();
                if (peek().kind != FilterToken::Number)
                    fail(QStringLiteral("expected a number instead of %1").arg(describe(peek())));
                const Variant number = take().number;
                operand.literal = token.text == QLatin1String("-") ? negated(number) : number;
                return operand;
            }
            switch (token.kind) {
            case FilterToken::Text:
                operand.literal = Variant(take().text);
                return operand;
            case FilterToken::Number:
                operand.literal = take().number;
                return operand;
            case FilterToken::Name:
                // true and false are literals unless bracketed; isKeyword is asked again to choose
                // which one.
                if (isKeyword("true") || isKeyword("false")) {
                    operand.literal = Variant(isKeyword("true"));
                    take();
                    return operand;
                }
                // Keywords cannot stand where an operand is expected, so "a = and" fails here
                // instead of looking up a field called and.
                for (const char *reserved : {"and", "or", "not", "is", "null"}) {
                    if (isKeyword(reserved))
                        fail(QStringLiteral("expected a field or a value instead of %1").arg(token.text));
                }
                // An unknown field raises UnknownFilterField, which carries the name and no
                // position.
                operand.fieldIndex = resolve(token.text);
                if (operand.fieldIndex < 0)
                    throw UnknownFilterField {token.text};
                take();
                return operand;
            default:
                fail(QStringLiteral("expected a field or a value instead of %1").arg(describe(token)));
            }
        }
    };

    static Variant valueOf(const FilterOperand &operand, const FieldValueReader &read)
    {
        return operand.fieldIndex >= 0 ? read(operand.fieldIndex) : operand.literal;
    }

    // A null or empty value on either side makes the comparison Unknown. So "x <> 1" does not
    // match a record whose x is null, and neither does its negation.
    static Truth compare(const FilterNode &node, const FieldValueReader &read)
    {
        const Variant a = valueOf(node.first, read);
        const Variant b = valueOf(node.second, read);
        if (a.isNullOrEmpty() || b.isNullOrEmpty())
            return Truth::Unknown;
        const std::optional<int> order = compareLoosely(a, b, Qt::CaseSensitive);
        // compareLoosely gives no order for values it cannot compare; the message names both
        // values and their types.
        if (!order)
            throw Exception(QStringLiteral("Filter cannot compare %1 (%2) with %3 (%4)")
                                .arg(a.toString(), a.typeName(), b.toString(), b.typeName()));
        switch (node.op) {
        case CompareOp::Equal:
            return truthOf(*order == 0);
        case CompareOp::NotEqual:
            return truthOf(*order != 0);
        case CompareOp::Less:
            return truthOf(*order < 0);
        case CompareOp::Greater:
            return truthOf(*order > 0);
        case CompareOp::LessOrEqual:
            return truthOf(*order <= 0);
        case CompareOp::GreaterOrEqual:
            return truthOf(*order >= 0);
        }
        return Truth::Unknown;
    }

    static Truth evaluate(const FilterNode &node, const FieldValueReader &read)
    {
        switch (node.kind) {
        case FilterNode::And:
        case FilterNode::Or: {
            // Operands are read in order until one decides the chain: False for and, True for or.
            const Truth decisive = node.kind == FilterNode::And ? Truth::False : Truth::True;
            Truth result = node.kind == FilterNode::And ? Truth::True : Truth::False;
            for (const auto &operand : node.operands) {
                const Truth truth = evaluate(*operand, read);
                if (truth == decisive)
                    return decisive;
                if (truth == Truth::Unknown)
                    result = Truth::Unknown;
            }
            return result;
        }
        case FilterNode::Not: {
            const Truth inner = evaluate(*node.operands.front(), read);
            // Not leaves Unknown as Unknown, as three-valued logic needs.
            return inner == Truth::Unknown ? Truth::Unknown : truthOf(inner == Truth::False);
        }
        case FilterNode::Compare:
            return compare(node, read);
        case FilterNode::IsNull:
            // Is null is never Unknown: it is the emptiness test itself, flipped for "is not
            // null".
            return truthOf(valueOf(node.first, read).isNullOrEmpty() != node.negated);
        case FilterNode::IsTrue: {
            const Variant value = valueOf(node.first, read);
            // A lone null operand is Unknown; any other value counts by its toBool.
            return value.isNullOrEmpty() ? Truth::Unknown : truthOf(value.toBool());
        }
        }
        return Truth::Unknown;
    }

    std::unique_ptr<FilterNode> FRoot;
};

FilterExpression FilterExpression::compile(const QString &text, const FieldIndexResolver &resolve)
{
    FilterExpression expression;
    // The compiled tree is shared and const, so copies of one FilterExpression share a single
    // parse.
    expression.FCompiled = std::make_shared<const CompiledFilter>(CompiledFilter::compile(text, resolve));
    return expression;
}

Truth FilterExpression::evaluate(const FieldValueReader &read) const
{
    // An expression that was never compiled lets every record pass.
    return FCompiled ? FCompiled->evaluate(read) : Truth::True;
}

// Orders a against b. Two texts compare as strings with the given case sensitivity and are reduced
// to -1, 0 or 1 by sign.
std::optional<int> compareLoosely(const Variant &a, const Variant &b, Qt::CaseSensitivity caseSensitivity)
{
    try {
        if (detail::isText(a) && detail::isText(b))
            return detail::sign(a.toString().compare(b.toString(), caseSensitivity));
        // When exactly one side is text and the other is a DateTime or a Boolean, the text is
        // converted to that type. The result is computed as other against text, so direction flips
        // it back when the text was a; the answer is still a against b. Any other mix goes to
        // Variant::compare.
        if (isText(a) != isText(b)) {
            const Variant &text = isText(a) ? a : b;
            const Variant &other = isText(a) ? b : a;
            const int direction = isText(a) ? -1 : 1;
            if (other.type() == TVarType::DateTime)
                return direction * Variant::compare(other, Variant(text.toDateTime()));
            if (other.type() == TVarType::Boolean)
                return direction * Variant::compare(other, Variant(text.toBool()));
        }
        return Variant::compare(a, b);
    } catch (const Exception &) {
        return std::nullopt;
    }
}

} // namespace DataSetFilter
