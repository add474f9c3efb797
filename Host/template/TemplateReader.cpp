// Host/template/TemplateReader.cpp
//
// Reads template text back into components. Reading happens in two steps: the text is parsed into a
// tree of nodes (so a syntax error never leaves objects behind), then the objects are built, their
// references resolved and Loaded called. Any error deletes everything built so far.
#include "Host/template/Template.h"

#include "Host/core/Exception.h"
#include "Host/data/DataModule.h"
#include "Host/model/ClassRegistry.h"
#include "Host/model/Collection.h"
#include "Host/model/Graphics.h"

#include <QFile>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPointer>

#include <charconv>
#include <cmath>
#include <memory>

namespace {

// ---- Syntax tree ----------------------------------------------------------------------------------

struct PropertyNode;

// One parsed property value; kind says which fields hold it. An Integer also fills number, so a
// float property can take a written integer such as 5 through plainValue.
struct Value
{
    enum Kind { String, Integer, Float, Identifier, Set, List, Binary, Collection } kind = String;
    int line = 0;
    QString text; // String, Identifier
    qint64 integer = 0; // Integer
    double number = 0.0; // Float (and Integer, for float properties)
    QStringList names; // Set: identifiers; List: strings
    QByteArray bytes; // Binary
    // Each collection item as its own list of property lines, applied to a freshly added item by
    // setObjectProperty.
    QList<QList<PropertyNode>> items; // Collection
};

// path may be dotted ("Font.Style"); applyProperty walks it one segment at a time. line is the
// line of the property name and is the one errors about the property report.
struct PropertyNode
{
    QString path;
    Value value;
    int line = 0;
};

// name stays empty for a header without one ("object TppReport"). children keep text order and are
// built after this object's own properties.
struct ObjectNode
{
    QString name;
    QString className;
    int line = 0;
    QList<PropertyNode> properties;
    QList<ObjectNode> children;
};

// Every lexer, parser and builder error goes through here, so each message carries a line number.
// Being noreturn lets switch cases end in fail without a return or a fall-through.
[[noreturn]] void fail(int line, const QString &message)
{
    throw Exception(QStringLiteral("Template line %1: %2").arg(line).arg(message));
}

// ---- Lexer ----------------------------------------------------------------------------------------

struct Token
{
    // For a String, text holds the decoded characters, with quotes, doubled quotes and #codes
    // already resolved. An Integer also sets number.
    enum Kind { End, Identifier, Integer, Float, String, Symbol } kind = End;
    QString text;
    qint64 integer = 0;
    double number = 0.0;
    int line = 1;

    // Only Symbol tokens match, so a string whose text is "[" is never taken for a bracket.
    bool is(char16_t symbol) const { return kind == Symbol && text.size() == 1 && text[0] == symbol; }
    // Keywords match in any case: END, End and end all close an object.
    bool isWord(const char *word) const
    {
        return kind == Identifier && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    // Used in error messages. A string's content is not shown; other tokens show at most their
    // first 40 characters, in quotes.
    QString describe() const
    {
        switch (kind) {
        case End:
            return QStringLiteral("end of text");
        case String:
            return QStringLiteral("a string");
        default:
            return QLatin1Char('\'') + text.left(40) + QLatin1Char('\'');
        }
    }
};

// Holds a reference to the text, so the text must outlive the lexer; ppReadComponent keeps it
// alive for the whole parse.
class Lexer
{
public:
    explicit Lexer(const QString &text) : FText(text) { }

    // One token of lookahead: scanned once and cached until next consumes it.
    const Token &peek()
    {
        if (!FHasPeeked) {
            FPeeked = scan();
            FHasPeeked = true;
        }
        return FPeeked;
    }

    // Hands out the cached token if there is one, otherwise scans a new one; either way the cache
    // is cleared.
    Token next()
    {
        const Token token = peek();
        FHasPeeked = false;
        return token;
    }

    // The hexadecimal digits of a binary value, after its '{', up to and including the '}'.
    QByteArray readBinary(int line)
    {
        FHasPeeked = false; // nothing may have been peeked past the brace
        QByteArray hex;
        // Reads raw characters rather than tokens: "0A1B" would otherwise lex as the integer 0
        // followed by the identifier A1B.
        while (FPos < FText.size() && FText[FPos] != QLatin1Char('}')) {
            const QChar c = FText[FPos++];
            // Newlines inside the data are counted so that lines after a multi-line blob are still
            // reported correctly.
            if (c == QLatin1Char('\n'))
                ++FLine;
            if (c.isSpace())
                continue;
            if (!isHexDigit(c))
                fail(FLine, QStringLiteral("'%1' is not a hexadecimal digit in binary data").arg(c));
            hex += static_cast<char>(c.unicode());
        }
        // The text ended before '}'; the error names the line of the opening brace.
        if (FPos >= FText.size())
            fail(line, QStringLiteral("binary data has no closing '}'"));
        ++FPos;
        // fromHex takes digits in pairs, so "0A1B" gives the two bytes 0A and 1B, while "0A1" is
        // refused here.
        if (hex.size() % 2 != 0)
            fail(line, QStringLiteral("binary data has an odd number of hexadecimal digits"));
        return QByteArray::fromHex(hex);
    }

private:
    static bool isHexDigit(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    }
    static bool isIdentStart(char16_t u)
    {
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
    }
    static bool isDigit(char16_t u) { return u >= u'0' && u <= u'9'; }

    // Yields 0 past the end, so lookahead such as at(FPos + 1) needs no bounds check of its own.
    char16_t at(qsizetype pos) const { return pos < FText.size() ? FText[pos].unicode() : u'\0'; }

    // Skips spaces, tabs, CR, LF and the byte-order mark 0xFEFF. Any other character falls through
    // to scan, where an unknown one becomes a Symbol the parser then refuses.
    void skipBlanks()
    {
        while (FPos < FText.size()) {
            const char16_t u = FText[FPos].unicode();
            if (u == u'\n')
                ++FLine;
            else if (!(u == u' ' || u == u'\t' || u == u'\r' || u == 0xFEFF))
                return;
            ++FPos;
        }
    }

    Token scan()
    {
        skipBlanks();
        Token token;
        token.line = FLine;
        if (FPos >= FText.size())
            return token;
        const char16_t u = at(FPos);
        if (isIdentStart(u))
            return scanIdentifier(token);
        // A sign starts a number only before a digit or '.', so "-5" and "-.5" are numbers while
        // the '+' that joins strings stays a symbol.
        if (isDigit(u) || ((u == u'-' || u == u'+') && (isDigit(at(FPos + 1)) || at(FPos + 1) == u'.')))
            return scanNumber(token);
        if (u == u'$')
            return scanHexNumber(token);
        if (u == u'\'' || u == u'#')
            return scanString(token);
        // Any other character is a one-character symbol: = : [ ] ( ) < > , and so on.
        token.kind = Token::Symbol;
        token.text = FText.mid(FPos++, 1);
        return token;
    }

    // Dots are part of an identifier, so "Font.Style" and "Module.Name" each arrive as one token.
    Token scanIdentifier(Token &token)
    {
        const qsizetype start = FPos;
        while (FPos < FText.size() && (isIdentStart(at(FPos)) || isDigit(at(FPos)) || at(FPos) == u'.'))
            ++FPos;
        token.kind = Token::Identifier;
        token.text = FText.mid(start, FPos - start);
        return token;
    }

    Token scanNumber(Token &token)
    {
        const qsizetype start = FPos;
        if (at(FPos) == u'-' || at(FPos) == u'+')
            ++FPos;
        // Any '.', 'e' or 'E' makes the token a float: "1e5" and "2." are floats, "15" is an
        // integer.
        bool isFloat = false;
        while (FPos < FText.size()) {
            const char16_t u = at(FPos);
            if (isDigit(u)) {
                ++FPos;
            } else if (u == u'.' || u == u'e' || u == u'E') {
                isFloat = true;
                ++FPos;
                if ((u == u'e' || u == u'E') && (at(FPos) == u'-' || at(FPos) == u'+'))
                    ++FPos;
            } else {
                break;
            }
        }
        // Only digits, signs, dots and exponent letters were taken, so the conversion to Latin-1
        // loses nothing.
        QByteArray latin = FText.mid(start, FPos - start).toLatin1();
        // std::from_chars does not accept a leading '+', so it is dropped before parsing.
        if (latin.startsWith('+'))
            latin.remove(0, 1);
        const char *begin = latin.constData();
        const char *end = begin + latin.size();
        token.text = QString::fromLatin1(latin);
        if (isFloat) {
            token.kind = Token::Float;
            const auto result = std::from_chars(begin, end, token.number);
            // ptr != end catches text the scan took but from_chars stops early on, e.g. "1.2.3";
            // out-of-range and non-finite results are refused too.
            if (result.ec != std::errc() || result.ptr != end || !std::isfinite(token.number))
                fail(token.line, QStringLiteral("'%1' is not a number").arg(token.text));
        } else {
            token.kind = Token::Integer;
            const auto result = std::from_chars(begin, end, token.integer);
            // An integer outside the 64-bit range makes from_chars report out of range and is
            // refused here.
            if (result.ec != std::errc() || result.ptr != end)
                fail(token.line, QStringLiteral("'%1' is not a number in range").arg(token.text));
            token.number = static_cast<double>(token.integer);
        }
        return token;
    }

    Token scanHexNumber(Token &token)
    {
        // Skips the '$'. A lone '$' gives an empty string, which toULongLong refuses, so it fails
        // below.
        const qsizetype start = ++FPos;
        while (FPos < FText.size() && isHexDigit(FText[FPos]))
            ++FPos;
        bool ok = false;
        const quint64 value = FText.mid(start, FPos - start).toULongLong(&ok, 16);
        // Values wider than 32 bits are refused, so a colour written as $00BBGGRR always fits.
        if (!ok || value > 0xFFFFFFFFull)
            fail(token.line,
                 QStringLiteral("'$%1' is not a hexadecimal number in range")
                     .arg(FText.mid(start, FPos - start)));
        // e.g. $FF000000 = 4278190080, which as a 32-bit signed value is 4278190080 - 4294967296 =
        // -16777216.
        token.kind = Token::Integer;
        token.integer = static_cast<qint32>(static_cast<quint32>(value)); // $FF000000 is a negative int
        token.number = static_cast<double>(token.integer);
        // text keeps the '$' for error messages.
        token.text = FText.mid(start - 1, FPos - start + 1);
        return token;
    }

    // 'quoted'#13#10'parts' run together into one string.
    Token scanString(Token &token)
    {
        token.kind = Token::String;
        while (FPos < FText.size()) {
            const char16_t u = at(FPos);
            // A quoted part. Parts must touch: a blank between 'a' and #13 ends the token at the
            // else branch below.
            if (u == u'\'') {
                ++FPos;
                while (true) {
                    // A string cannot run across a line break; a long one is split and joined with
                    // '+' (parseStringValue).
                    if (FPos >= FText.size() || at(FPos) == u'\n')
                        fail(token.line, QStringLiteral("a string has no closing quote"));
                    // A doubled quote stands for one quote: 'it''s' reads as it's.
                    if (at(FPos) == u'\'') {
                        if (at(FPos + 1) != u'\'')
                            break;
                        ++FPos;
                    }
                    token.text += FText[FPos++];
                }
                // Steps over the closing quote.
                ++FPos;
            } else if (u == u'#') {
                // '#' followed by decimal digits: #13#10 gives CR LF. A '#' with no digits leaves
                // an empty string, which toUInt refuses.
                const qsizetype start = ++FPos;
                while (FPos < FText.size() && isDigit(at(FPos)))
                    ++FPos;
                bool ok = false;
                const uint code = FText.mid(start, FPos - start).toUInt(&ok);
                // Codes above 0xFFFF are refused, so each code is exactly one UTF-16 unit.
                if (!ok || code > 0xFFFF)
                    fail(token.line,
                         QStringLiteral("'#%1' is not a character code").arg(FText.mid(start, FPos - start)));
                token.text += QChar(static_cast<char16_t>(code));
            } else {
                break;
            }
        }
        return token;
    }

    const QString &FText;
    qsizetype FPos = 0;
    int FLine = 1;
    Token FPeeked;
    bool FHasPeeked = false;
};

// ---- Parser ---------------------------------------------------------------------------------------

class Parser
{
public:
    explicit Parser(const QString &text) : FLexer(text) { }

    // The text must hold exactly one top-level object; anything after its 'end' is an error.
    ObjectNode parseRoot()
    {
        ObjectNode root = parseObject(0);
        const Token extra = FLexer.next();
        if (extra.kind != Token::End)
            fail(extra.line, QStringLiteral("unexpected %1 after the last 'end'").arg(extra.describe()));
        return root;
    }

private:
    Token expect(Token::Kind kind, const char *what)
    {
        Token token = FLexer.next();
        if (token.kind != kind)
            fail(token.line,
                 QStringLiteral("expected %1, found %2").arg(QLatin1String(what), token.describe()));
        return token;
    }

    void expectSymbol(char16_t symbol)
    {
        const Token token = FLexer.next();
        if (!token.is(symbol))
            fail(token.line,
                 QStringLiteral("expected '%1', found %2").arg(QChar(symbol)).arg(token.describe()));
    }

    // depth counts from 0 at the root and fails at ppMaxTemplateDepth, so 64 levels are allowed;
    // this bounds the recursion of parseObject and parseCollection.
    static void checkDepth(int depth, int line)
    {
        if (depth >= ppMaxTemplateDepth)
            fail(line, QStringLiteral("objects are nested more than %1 levels deep").arg(ppMaxTemplateDepth));
    }

    ObjectNode parseObject(int depth)
    {
        const Token keyword = FLexer.next();
        // object, inherited and inline are accepted alike; the node records no difference.
        if (!keyword.isWord("object") && !keyword.isWord("inherited") && !keyword.isWord("inline"))
            fail(keyword.line, QStringLiteral("expected 'object', found %1").arg(keyword.describe()));
        checkDepth(depth, keyword.line);

        ObjectNode node;
        node.line = keyword.line;
        const Token first = expect(Token::Identifier, "a component name or class name");
        // "object Name: Class" when a ':' follows the first identifier, otherwise "object Class"
        // with no name.
        if (FLexer.peek().is(u':')) {
            FLexer.next();
            node.name = first.text;
            node.className = expect(Token::Identifier, "a class name").text;
        } else {
            node.className = first.text;
        }

        while (true) {
            // A reference into the lexer's cache; it is read only before the next call that
            // consumes a token.
            const Token &token = FLexer.peek();
            if (token.isWord("end")) {
                FLexer.next();
                return node;
            }
            if (token.isWord("object") || token.isWord("inherited") || token.isWord("inline"))
                node.children.append(parseObject(depth + 1));
            else if (token.kind == Token::Identifier)
                node.properties.append(parseProperty(depth));
            else
                fail(
                    token.line,
                    QStringLiteral("expected a property, 'object' or 'end', found %1").arg(token.describe()));
        }
    }

    // depth is passed through so that collections inside the value count toward the nesting limit.
    PropertyNode parseProperty(int depth)
    {
        const Token name = expect(Token::Identifier, "a property name");
        PropertyNode property;
        property.path = name.text;
        property.line = name.line;
        expectSymbol(u'=');
        property.value = parseValue(depth);
        return property;
    }

    // 'abc' + 'def' joins to abc followed by def, across lines if need be.
    QString parseStringValue(Token token)
    {
        QString text = token.text;
        while (FLexer.peek().is(u'+')) { // long strings continue on the next line
            FLexer.next();
            text += expect(Token::String, "a string after '+'").text;
        }
        return text;
    }

    // Scalars come straight from the token. Brackets choose a set, list, binary or collection; any
    // other symbol is not a value.
    Value parseValue(int depth)
    {
        Token token = FLexer.next();
        Value value;
        value.line = token.line;
        switch (token.kind) {
        case Token::String:
            value.kind = Value::String;
            value.text = parseStringValue(token);
            return value;
        case Token::Integer:
            value.kind = Value::Integer;
            value.integer = token.integer;
            value.number = token.number;
            return value;
        case Token::Float:
            value.kind = Value::Float;
            value.number = token.number;
            return value;
        case Token::Identifier:
            value.kind = Value::Identifier;
            value.text = token.text;
            return value;
        case Token::End:
            // fail never returns, so this case does not fall into the Symbol case.
            fail(token.line, QStringLiteral("a property has no value"));
        case Token::Symbol:
            break;
        }
        if (token.is(u'['))
            return parseSet(value);
        if (token.is(u'('))
            return parseList(value);
        if (token.is(u'{')) {
            value.kind = Value::Binary;
            value.bytes = FLexer.readBinary(token.line);
            return value;
        }
        if (token.is(u'<'))
            return parseCollection(value, depth);
        fail(token.line, QStringLiteral("%1 is not a value").arg(token.describe()));
    }

    // [] gives an empty set. Members are comma-separated identifiers, so "[a,]" fails when the
    // identifier is expected.
    Value parseSet(Value value)
    {
        value.kind = Value::Set;
        if (FLexer.peek().is(u']')) {
            FLexer.next();
            return value;
        }
        while (true) {
            value.names.append(expect(Token::Identifier, "a set member").text);
            const Token separator = FLexer.next();
            if (separator.is(u']'))
                return value;
            if (!separator.is(u','))
                fail(separator.line,
                     QStringLiteral("expected ',' or ']' in a set, found %1").arg(separator.describe()));
        }
    }

    // Strings separated only by blanks, no commas; each may itself be several parts joined with
    // '+'.
    Value parseList(Value value)
    {
        value.kind = Value::List;
        while (true) {
            Token token = FLexer.next();
            if (token.is(u')'))
                return value;
            if (token.kind != Token::String)
                fail(token.line,
                     QStringLiteral("expected a string or ')' in a list, found %1").arg(token.describe()));
            value.names.append(parseStringValue(token));
        }
    }

    Value parseCollection(Value value, int depth)
    {
        value.kind = Value::Collection;
        // A collection counts as one more level, so properties of its items parse at depth + 1 and
        // nested collections stay bounded.
        checkDepth(depth + 1, value.line);
        while (true) {
            const Token token = FLexer.next();
            if (token.is(u'>'))
                return value;
            if (!token.isWord("item"))
                fail(
                    token.line,
                    QStringLiteral("expected 'item' or '>' in a collection, found %1").arg(token.describe()));
            QList<PropertyNode> item;
            // An item holds property lines up to 'end'; owned objects are not allowed inside an
            // item.
            while (!FLexer.peek().isWord("end")) {
                if (FLexer.peek().kind != Token::Identifier)
                    fail(FLexer.peek().line,
                         QStringLiteral("expected a property or 'end' in an item, found %1")
                             .arg(FLexer.peek().describe()));
                item.append(parseProperty(depth + 1));
            }
            // Consumes the item's 'end'. "< >" gives no items, which clears the collection when
            // applied.
            FLexer.next();
            value.items.append(item);
        }
    }

    Lexer FLexer;
};

// ---- Builder --------------------------------------------------------------------------------------

struct PendingReference
{
    // target is the object that holds the property: a component, a sub-object such as a font, or a
    // collection item.
    TPersistent *target = nullptr;
    QMetaProperty property;
    QString name;
    int line = 0;
    // context is where the search for the name starts, in resolve.
    TComponent *context = nullptr; // the component whose property it is
};

// Depth-first, the root itself first, names compared without case: the first match in creation
// order wins.
TComponent *findInTree(TComponent *root, const QString &name)
{
    if (root->Name().compare(name, Qt::CaseInsensitive) == 0)
        return root;
    for (int i = 0; i < root->ComponentCount(); ++i) {
        if (TComponent *found = findInTree(root->Components(i), name))
            return found;
    }
    return nullptr;
}

// Used once per read: FRoot, FLoaded and FReferences build up across the whole tree.
class Builder
{
public:
    // Steps in order: create every component and set its plain properties, then resolve references
    // by name, then call Loaded. References wait until the whole tree exists, so a name may refer
    // to a component written later in the text.
    TComponent *build(const ObjectNode &rootNode, TComponent *owner)
    {
        TComponent *root = nullptr;
        try {
            // createComponent stores the root through &root as soon as it exists, so a failure in
            // the root's own properties still reaches the delete in the catch.
            root = createComponent(rootNode, owner, &root);
            FRoot = root;
            resolveReferences();
            // A component may free others while it finishes loading (a pipeline rebuilding its
            // fields): those are passed over.
            for (const QPointer<TComponent> &component : std::as_const(FLoaded)) {
                // A QPointer turns null when its component is deleted, so a component freed during
                // another's Loaded is skipped. Loaded runs in creation order, parents before
                // children.
                if (component)
                    component->Loaded();
            }
            return root;
        } catch (...) {
            delete root; // frees everything it owns
            throw;
        }
    }

private:
    TComponent *createComponent(const ObjectNode &node, TComponent *owner, TComponent **created)
    {
        TPersistent *object = nullptr;
        try {
            // Errors from ppCreateObject (an unknown class, say) are raised again with the
            // template line.
            object = ppCreateObject(node.className, owner);
        } catch (const Exception &error) {
            fail(node.line, error.Message());
        }
        // A class that builds but is no TComponent is deleted here, before anything else can own
        // it.
        auto *component = qobject_cast<TComponent *>(object);
        if (!component) {
            delete object;
            fail(node.line, QStringLiteral("%1 is not a component").arg(node.className));
        }
        if (created)
            *created = component; // from here on the caller deletes it on failure

        // Both states are set before the name and properties are applied. The reading state is
        // cleared once this object's own properties are set, before its children are built.
        component->SetLoadingState(true);
        component->SetReadingState(true);
        // Appended before the children are built, which gives Loaded its parent-first order.
        FLoaded.append(component);
        if (!node.name.isEmpty()) {
            try {
                // A name the component refuses raises Exception; it is raised again with the
                // template line.
                component->SetName(node.name);
            } catch (const Exception &error) {
                fail(node.line, error.Message());
            }
        }
        for (const PropertyNode &property : node.properties)
            applyProperty(component, component, property);
        component->SetReadingState(false);

        for (const ObjectNode &child : node.children)
            createComponent(child, component, nullptr); // owned by component: freed with it
        return component;
    }

    // Walks a dotted path: for "Font.Style" it reads Font, which must be a non-component
    // TPersistent, then sets Style on it. A component reached through a property cannot be changed
    // this way.
    void applyProperty(TPersistent *object, TComponent *context, const PropertyNode &node)
    {
        const QStringList segments = node.path.split(QLatin1Char('.'));
        TPersistent *target = object;
        for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
            const QMetaProperty property = findProperty(target, segments[i], node.line);
            // "Lines.Strings = ( ... )" is the usual way of writing a string list: the list itself.
            if (i + 2 == segments.size() && segments.last() == QLatin1String("Strings")
                && property.metaType().id() == QMetaType::QStringList) {
                setProperty(target, context, property, node);
                return;
            }
            auto *sub = qobject_cast<TPersistent *>(qvariant_cast<QObject *>(property.read(target)));
            // A null sub-object, or one that is a TComponent, has no properties settable from
            // here.
            if (!sub || qobject_cast<TComponent *>(sub))
                fail(node.line,
                     QStringLiteral("%1 has no properties of its own to set")
                         .arg(segments.mid(0, i + 1).join('.')));
            target = sub;
        }
        const QMetaProperty property = findProperty(target, segments.last(), node.line);
        setProperty(target, context, property, node);
    }

    static QMetaProperty findProperty(const TPersistent *target, const QString &name, int line)
    {
        const QByteArray latin = name.toLatin1();
        const int index = target->metaObject()->indexOfProperty(latin.constData());
        // indexOfProperty gives -1 for an unknown name, which is below any count; properties
        // declared by TPersistent itself are refused the same way, so only those of its subclasses
        // can be set.
        if (index < TPersistent::staticMetaObject.propertyCount())
            fail(line, QStringLiteral("property '%1' does not exist in %2").arg(name, target->ClassName()));
        return target->metaObject()->property(index);
    }

    static QString typeMismatch(const QMetaProperty &property, const char *expected)
    {
        return QStringLiteral("%1 expected for property %2")
            .arg(QLatin1String(expected), QLatin1String(property.name()));
    }

    void setProperty(TPersistent *target, TComponent *context, const QMetaProperty &property,
                     const PropertyNode &node)
    {
        const Value &value = node.value;
        const int line = node.line;
        const QMetaType type = property.metaType();

        // Object pointers go first, before the writability check: a collection property is filled
        // through the object it already holds, not written.
        if (type.flags().testFlag(QMetaType::PointerToQObject)) {
            setObjectProperty(target, context, property, node);
            return;
        }
        if (!property.isWritable())
            fail(line, QStringLiteral("property %1 is read-only").arg(QLatin1String(property.name())));

        QVariant converted;
        if (property.isEnumType()) {
            converted = enumValue(property, value, line);
        } else if (ppIsColorProperty(property) && value.kind == Value::Identifier) {
            TColor color = 0;
            if (!ppStringToColor(value.text, color))
                fail(line, QStringLiteral("'%1' is not a colour").arg(value.text));
            converted = color;
        } else {
            converted = plainValue(property, value, line);
        }
        // A component can refuse a value before it is written; a non-empty reason fails with the
        // property's path.
        if (const QString refusal = ppRefusedPropertyValue(*target, property, converted); !refusal.isEmpty())
            fail(line, QStringLiteral("%1: %2").arg(node.path, refusal));
        bool written = false;
        // A setter may throw Exception for a value it refuses; the error gets the line holding the
        // value.
        try {
            written = property.write(target, converted);
        } catch (const Exception &error) {
            fail(line, error.Message()); // a value the component refuses, with the line that holds it
        }
        // QMetaProperty::write returns false when the value cannot be stored.
        if (!written)
            fail(line,
                 QStringLiteral("property %1 cannot be set to this value")
                     .arg(QLatin1String(property.name())));
    }

    // A number in place of a name must still be one of the type's values: an enumeration variable
    // holding anything else is undefined behaviour in the component that reads it.
    static QVariant enumOrdinal(const QMetaProperty &property, const QMetaEnum &enumerator, qint64 number,
                                int line)
    {
        // Checked before narrowing, so a 64-bit number never wraps into a valid value.
        if (number < INT32_MIN || number > INT32_MAX)
            fail(line,
                 QStringLiteral("%1 is not a value of %2").arg(number).arg(QLatin1String(enumerator.name())));
        const int ordinal = static_cast<int>(number);
        if (enumerator.isFlag()) {
            // The union of all flag values: for keys 1, 2 and 4 it is 7, so 9 is refused because
            // of its bit 8.
            int allFlags = 0;
            for (int i = 0; i < enumerator.keyCount(); ++i)
                allFlags |= enumerator.value(i);
            if ((ordinal & ~allFlags) != 0)
                fail(line,
                     QStringLiteral("%1 is not a set of %2")
                         .arg(ordinal)
                         .arg(QLatin1String(enumerator.name())));
        } else if (!enumerator.valueToKey(ordinal)) {
            fail(line,
                 QStringLiteral("%1 is not a value of %2")
                     .arg(ordinal)
                     .arg(QLatin1String(property.typeName())));
        }
        return QVariant(ordinal);
    }

    static QVariant enumValue(const QMetaProperty &property, const Value &value, int line)
    {
        const QMetaEnum enumerator = property.enumerator();
        // A plain number is accepted for both flags and plain enumerations, checked by
        // enumOrdinal.
        if (value.kind == Value::Integer)
            return enumOrdinal(property, enumerator, value.integer, line);
        // Flags need a set: [fsBold, fsItalic] ORs the two values; [] gives 0.
        if (enumerator.isFlag()) {
            if (value.kind != Value::Set)
                fail(line, typeMismatch(property, "A set [ ... ]"));
            int flags = 0;
            for (const QString &name : value.names) {
                bool ok = false;
                const int flag = enumerator.keyToValue(name.toLatin1().constData(), &ok);
                if (!ok)
                    fail(line,
                         QStringLiteral("'%1' is not a member of %2")
                             .arg(name, QLatin1String(enumerator.name())));
                flags |= flag;
            }
            return QVariant(flags);
        }
        // A plain enumeration takes exactly one name.
        if (value.kind != Value::Identifier)
            fail(line, typeMismatch(property, "An enumeration value"));
        bool ok = false;
        const int result = enumerator.keyToValue(value.text.toLatin1().constData(), &ok);
        if (!ok)
            fail(line,
                 QStringLiteral("'%1' is not a value of %2")
                     .arg(value.text, QLatin1String(enumerator.name())));
        return QVariant(result);
    }

    static QVariant plainValue(const QMetaProperty &property, const Value &value, int line)
    {
        switch (property.metaType().id()) {
        case QMetaType::Bool:
            // Only True or False, in any case; 1 and 0 are refused.
            if (value.kind == Value::Identifier
                && value.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return true;
            if (value.kind == Value::Identifier
                && value.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return false;
            fail(line, typeMismatch(property, "True or False"));
        // Int and Short both take any integer that fits in 32 bits.
        case QMetaType::Int:
        case QMetaType::Short:
            if (value.kind != Value::Integer || value.integer < INT32_MIN || value.integer > INT32_MAX)
                fail(line, typeMismatch(property, "A 32-bit integer"));
            return static_cast<int>(value.integer);
        case QMetaType::UInt:
        case QMetaType::UShort:
            if (value.kind != Value::Integer || value.integer < 0 || value.integer > UINT32_MAX)
                fail(line, typeMismatch(property, "A non-negative integer"));
            return static_cast<uint>(value.integer);
        // Any Integer token fits, since the lexer already refused numbers outside 64 bits.
        case QMetaType::LongLong:
            if (value.kind != Value::Integer)
                fail(line, typeMismatch(property, "An integer"));
            return value.integer;
        // Integers are accepted through number, which the lexer filled for them.
        case QMetaType::Double:
        case QMetaType::Float:
            if (value.kind != Value::Integer && value.kind != Value::Float)
                fail(line, typeMismatch(property, "A number"));
            return value.number;
        case QMetaType::QString:
            if (value.kind != Value::String)
                fail(line, typeMismatch(property, "A string"));
            return value.text;
        case QMetaType::QStringList:
            if (value.kind != Value::List)
                fail(line, typeMismatch(property, "A list ( ... )"));
            return value.names;
        case QMetaType::QByteArray:
            if (value.kind != Value::Binary)
                fail(line, typeMismatch(property, "Binary data { ... }"));
            return value.bytes;
        // Types not listed here cannot be read from a template, even if a template could write
        // them.
        default:
            fail(line,
                 QStringLiteral("property %1 cannot be read from a template")
                     .arg(QLatin1String(property.name())));
        }
    }

    void setObjectProperty(TPersistent *target, TComponent *context, const QMetaProperty &property,
                           const PropertyNode &node)
    {
        const Value &value = node.value;
        // The collection object already held by the property is cleared, then one item is added
        // per item in the text. The item properties keep the owning component as context, so
        // references inside items resolve from it.
        if (value.kind == Value::Collection) {
            auto *collection = qobject_cast<TCollection *>(qvariant_cast<QObject *>(property.read(target)));
            if (!collection)
                fail(node.line,
                     QStringLiteral("property %1 is not a collection").arg(QLatin1String(property.name())));
            collection->Clear();
            for (const QList<PropertyNode> &itemProperties : value.items) {
                TCollectionItem *item = collection->Add();
                for (const PropertyNode &itemProperty : itemProperties)
                    applyProperty(item, context, itemProperty);
            }
            return;
        }
        if (value.kind != Value::Identifier)
            fail(node.line, typeMismatch(property, "A component name"));
        if (!property.isWritable())
            fail(node.line, QStringLiteral("property %1 is read-only").arg(QLatin1String(property.name())));
        // nil, in any case, clears the reference at once; there is nothing to look up.
        if (value.text.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0) {
            property.write(target, QVariant::fromValue<QObject *>(nullptr));
            return;
        }
        // Any other name waits for resolveReferences, since the component may be written later in
        // the text.
        FReferences.append(PendingReference {target, property, value.text, node.line, context});
    }

    TComponent *resolve(const PendingReference &reference) const
    {
        // The nearest scope first: the referring component's siblings, then further up, then anywhere.
        // A name written from outside its module's tree ("Module.Pipeline", as a copied component carries
        // it) is looked for in the ancestor it names.
        const qsizetype dot = reference.name.indexOf(QLatin1Char('.'));
        // Walks up the owners from the referring component's owner, stopping once FRoot has been
        // searched. At each scope the whole name is tried first; then, for "Module.Pipeline" where
        // this scope is named Module, "Pipeline" is looked up in it.
        for (TComponent *scope = reference.context->Owner(); scope; scope = scope->Owner()) {
            if (TComponent *found = scope->FindComponent(reference.name))
                return found;
            if (dot > 0 && scope->Name().compare(reference.name.left(dot), Qt::CaseInsensitive) == 0) {
                if (TComponent *found = scope->FindComponent(reference.name.mid(dot + 1)))
                    return found;
            }
            if (scope == FRoot)
                break;
        }
        // Next the whole tree read, then components outside the template.
        if (TComponent *found = findInTree(FRoot, reference.name))
            return found;
        return ppResolveGlobalComponent(reference.name);
    }

    // References are resolved in text order; the first one that fails ends the read.
    void resolveReferences()
    {
        for (const PendingReference &reference : FReferences) {
            TComponent *component = resolve(reference);
            if (!component)
                fail(reference.line,
                     QStringLiteral("%1 refers to a component '%2' that does not exist")
                         .arg(QLatin1String(reference.property.name()), reference.name));
            // A component of the wrong class is refused here, rather than left for the write to
            // refuse.
            const QMetaObject *expected = reference.property.metaType().metaObject();
            if (expected && !component->metaObject()->inherits(expected))
                fail(reference.line,
                     QStringLiteral("%1 is a %2, not a %3")
                         .arg(reference.name, component->ClassName(), QLatin1String(expected->className())));
            if (!reference.property.write(reference.target, QVariant::fromValue<QObject *>(component)))
                fail(reference.line,
                     QStringLiteral("property %1 cannot refer to %2")
                         .arg(QLatin1String(reference.property.name()), reference.name));
        }
    }

    // Set only once the whole tree exists, before references are resolved.
    TComponent *FRoot = nullptr;
    QList<QPointer<TComponent>> FLoaded;
    QList<PendingReference> FReferences;
};

// One resolver for the program, kept in a function-local static; empty until
// ppSetGlobalComponentResolver installs one.
TppGlobalComponentResolver &globalResolver()
{
    static TppGlobalComponentResolver resolver;
    return resolver;
}

} // namespace

// The size is checked in characters before parsing; the whole text is parsed before anything is
// built, so a syntax error creates no objects.
TComponent *ppReadComponent(const QString &text, TComponent *owner)
{
    if (text.size() > ppMaxTemplateSize)
        throw Exception(QStringLiteral("Template is larger than %1 characters").arg(ppMaxTemplateSize));
    const ObjectNode root = Parser(text).parseRoot();
    return Builder().build(root, owner);
}

// The size is checked in bytes before readAll; the file is decoded as UTF-8.
TComponent *ppLoadComponentFromFile(const QString &path, TComponent *owner)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read template '%1': %2").arg(path, file.errorString()));
    if (file.size() > ppMaxTemplateSize)
        throw Exception(
            QStringLiteral("Template '%1' is larger than %2 bytes").arg(path).arg(ppMaxTemplateSize));
    return ppReadComponent(QString::fromUtf8(file.readAll()), owner);
}

void ppSetGlobalComponentResolver(TppGlobalComponentResolver resolver)
{
    // Replaces any earlier resolver; an empty function leaves only the data-module search.
    globalResolver() = std::move(resolver);
}

namespace {

// "Module.Name" is the component Name of the application's data module Module; a plain name is the
// first component of that name among the data modules, in their creation order.
TComponent *findInDataModules(const QString &name)
{
    // "Orders.Customers" looks for Customers in the data module named Orders. A name without a
    // dot, or one starting with a dot, is looked for whole in every module.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString moduleName = dot > 0 ? name.left(dot) : QString();
    const QString componentName = dot > 0 ? name.mid(dot + 1) : name;
    const QList<TDataModule *> modules = ppDataModules();
    for (TDataModule *module : modules) {
        if (!moduleName.isEmpty() && module->Name().compare(moduleName, Qt::CaseInsensitive) != 0)
            continue;
        if (TComponent *found = module->FindComponent(componentName))
            return found;
    }
    return nullptr;
}

} // namespace

TComponent *ppResolveGlobalComponent(const QString &name)
{
    // The installed resolver is asked first; a null answer falls through to the data modules.
    if (globalResolver()) {
        if (TComponent *found = globalResolver()(name))
            return found;
    }
    return findInDataModules(name);
}
