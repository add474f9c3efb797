#!/usr/bin/env python3
# scripts/doxygen-comments.py — Doxygen's input filter for our headers (docs/Doxyfile.in INPUT_FILTER).
# Our headers document with plain // comments; this turns the ones that document into Doxygen's, line
# for line, so that warnings point at the right line of the real header:
#   * a run of // lines directly above a declaration (class, function, enum, enumerator, property,
#     alias, variable) at namespace, class or enum level becomes /// lines;
#   * a trailing // comment after a member or an enumerator becomes ///<;
#   * a comment above a run of declarations (no blank line between them) speaks for those of the run
#     that have none of their own and that it names, or that are the setter, getter or overload of one
#     it covers (a getter's comment covers its setter; "The page number and count" above PageNo and
#     PageCount does not cover PageCount, which has a comment of its own): the filter repeats it after
#     them as ///<. A "// ---- heading" that is the whole comment, and a comment in the plural ("Each
#     raises ...", "Raise Exception when ..."), speaks for its whole run; a heading sentence over a
#     comment of its own stays an ordinary comment;
#   * a constructor taking only its owner or parent gets the one sentence that says what that means;
#   * a Q_PROPERTY without a comment gets the comment of its READ function.
# The file's header comment, comments inside function bodies, comments followed by a blank line and
# comments above macros (Q_CLASSINFO, #include, access labels) stay ordinary comments. Text that Doxygen
# would read as a command (\n, @param, <tag>) is escaped: the comments are prose, not markup.
#   scripts/doxygen-comments.py HEADER     (writes the filtered header to standard output)
import os
import re
import sys

# Lines a comment above does not document: preprocessor lines, access labels, Qt's class macros and
# closing braces.
NOT_A_DECLARATION = re.compile(
    r"^\s*(#|(public|protected|private)(\s+(slots|Q_SLOTS))?\s*:|(signals|Q_SIGNALS)\s*:|"
    r"Q_OBJECT\b|Q_GADGET\b|Q_CLASSINFO\b|Q_ENUM|Q_FLAG|Q_NAMESPACE|Q_MOC_INCLUDE\b|Q_DECLARE_(?!FLAGS)|"
    r"\}|$)")
# Lines that end no statement with a semicolon yet open none: preprocessor lines, access labels and Qt's
# macros.
STANDS_ALONE = re.compile(
    r"^\s*(#.*|(public|protected|private|signals|Q_SIGNALS)(\s+(slots|Q_SLOTS))?\s*:|Q_OBJECT|Q_GADGET|"
    r"Q_[A-Z_]+\(.*\))\s*$")
CLASS_HEADING = re.compile(r"\b(?:class|struct)\s+(?:\w+_EXPORT\s+)?(\w+)\s*(?:final\s*)?(?::(.*))?$")
BASE_CLASS = r"(?:public|protected|private)\s+(\w+)\s*(?:,|$)"
SCOPE_KEYWORD = re.compile(r"\b(namespace|class|struct|union|enum)\b|\bextern\s+\"C\"")
PROPERTY = re.compile(r"^\s*Q_PROPERTY\b")
# A constructor that takes nothing but its owner says all there is to say about it in the ownership it
# sets up; the reference says it once for all of them.
OWNER_CONSTRUCTOR = re.compile(
    r"^\s*(Q_INVOKABLE\s+)?(explicit\s+)?\w+\("
    r"\s*(TComponent|QObject|QWidget)\s*\*\s*\w+(\s*=\s*nullptr)?\s*\)"
    r"[^;{]*(;|\{\s*\}\s*;?)\s*$")
OWNER_CONSTRUCTOR_DOC = {
    "TComponent": "A new one owned by the given component (none: by nobody), which frees it with itself.",
    "QObject": "A new one with the given Qt parent (none: without), which deletes it with itself.",
    "QWidget": "A new one with the given parent widget (none: a window of its own).",
}
# A comment that starts "Each raises ..." or "Raise Exception when ..." speaks for every declaration of
# its run.
SPEAKS_FOR_ALL = re.compile(r"^(Each|Both|All|These|Raise|Return|Give)\b")
PROPERTY_GETTER = re.compile(r"^\s*Q_PROPERTY\(.*\bREAD\s+(\w+)")
# "// ---- Field objects. With AutoCreateFields, ...": a heading over a run of declarations, whose text
# documents the first of them (and the run after it) like any comment.
SECTION_HEADING = re.compile(r"^(\s*)[-=]{2,}\s*")
DOXYGEN_MARKUP = re.compile(r"([\\@<>])")


def split_comment(line):
    """The code of a line and its // comment (None when it has none), string literals respected."""
    quote = None
    i = 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif line.startswith("//", i):
            return line[:i], line[i:]
        elif line.startswith("/*", i):
            end = line.find("*/", i + 2)
            if end < 0:
                return line, None
            i = end + 1
        i += 1
    return line, None


def code_without_literals(code):
    return re.sub(r"\"(\\.|[^\"\\])*\"|'(\\.|[^'\\])*'", '""', code)


class Scanner:
    """Follows the braces of a header: which scopes the next line is in, and whether a statement is
    still open."""

    def __init__(self):
        self.continued_directive = False  # the last line was a preprocessor line ending in a backslash
        self.scopes = []  # one of "namespace", "class", "enum", "body" per open brace
        self.class_names = []  # per open brace: the class it opens, or None
        self.bases = {}  # class name -> the names of its base classes
        self.statement = ""  # the code since the last ';', '{' or '}'

    def outside_bodies(self):
        return all(kind != "body" for kind in self.scopes)

    def at_declaration_level(self):
        return self.outside_bodies() and not self.statement.strip()

    def current_class(self):
        return next((name for name in reversed(self.class_names) if name), None)

    def in_enum(self):
        return bool(self.scopes) and self.scopes[-1] == "enum"

    def feed(self, code):
        directive = self.continued_directive or code.lstrip().startswith("#")
        self.continued_directive = directive and code.rstrip().endswith("\\")
        if directive or STANDS_ALONE.match(code):
            return
        for c in code_without_literals(code):
            if c == "{":
                keyword = SCOPE_KEYWORD.search(self.statement)
                heading = CLASS_HEADING.search(self.statement)
                self.class_names.append(heading.group(1) if heading and keyword else None)
                if heading and keyword:
                    self.bases[heading.group(1)] = re.findall(BASE_CLASS, heading.group(2) or "")
                if keyword is None or "(" in self.statement[: keyword.start()]:
                    self.scopes.append("body")
                elif keyword.group(1) == "enum":
                    self.scopes.append("enum")
                elif keyword.group(1) == "namespace" or keyword.group(1) is None:
                    self.scopes.append("namespace")
                else:
                    self.scopes.append("class")
                self.statement = ""
            elif c == "}":
                if self.scopes:
                    self.scopes.pop()
                    self.class_names.pop()
                self.statement = ""
            elif c == ";" or (c == "," and self.in_enum()):
                self.statement = ""
            else:
                self.statement += c
        self.statement += " "


def is_comment_line(line):
    stripped = line.lstrip()
    return stripped.startswith("//") and not stripped.startswith(("///", "//!"))


def is_section_heading(line):
    return SECTION_HEADING.match(line.lstrip()[2:]) is not None


def as_doc(comment, marker):
    text = SECTION_HEADING.sub(" ", comment[2:])
    text = DOXYGEN_MARKUP.sub(r"\\\1", text)
    return marker + text


def declaration_name(code):
    """The name a declaration declares: the word before its parameter list, or before its initializer."""
    head = re.split(r"[({=;\[]", code_without_literals(code), maxsplit=1)[0]
    words = re.findall(r"~?\w+", head)
    return words[-1] if words else ""


def accessor_stem(name):
    return re.sub(r"^(Set|set|Is|is|Get|get|Has|has)(?=[A-Z])", "", name).lower()


def following_declarations(lines, start):
    """The declarations of the run starting at line start, as (last line, code): declarations that
    follow one another with no blank line, comment or label between them."""
    scanner = Scanner()
    declarations = []
    code_so_far = ""
    i = start
    while i < len(lines):
        line = lines[i]
        if not scanner.scopes and not scanner.statement.strip():
            if is_comment_line(line) or NOT_A_DECLARATION.match(line) or PROPERTY.match(line):
                break
        code, _ = split_comment(line)
        scanner.feed(code)
        code_so_far += code + " "
        if not scanner.scopes and (not scanner.statement.strip() or code.rstrip().endswith("}")):
            scanner.statement = ""
            declarations.append((i, code_so_far))
            code_so_far = ""
        i += 1
    return declarations


def filter_header(lines):
    out = list(lines)
    scanner = Scanner()
    code_seen = False
    shared_docs = {}  # line -> the doc a declaration ending there shares with the one above it
    docs_by_name = {}  # (class, name) of a documented declaration -> its doc on one line, for properties
    properties = []  # (line, class, READ function) of each Q_PROPERTY without a comment
    i = 0
    while i < len(lines):
        line = lines[i]
        if is_comment_line(line):
            start = i
            while i < len(lines) and is_comment_line(lines[i]):
                i += 1
            if is_section_heading(lines[start]) and lines[start].rstrip().endswith(".") and start + 1 < i:
                start += 1  # "// ---- Designer." over a comment of its own: the heading stays a heading
            documents = (code_seen and i < len(lines) and scanner.at_declaration_level()
                         and not NOT_A_DECLARATION.match(lines[i]))
            if documents:
                for k in range(start, i):
                    indent, comment = lines[k][: len(lines[k]) - len(lines[k].lstrip())], lines[k].lstrip()
                    out[k] = indent + as_doc(comment, "///")
                if not scanner.in_enum() and not PROPERTY.match(lines[i]):
                    shared = " ".join(as_doc(lines[k].strip(), "").strip() for k in range(start, i))
                    run = following_declarations(lines, i)
                    name = declaration_name(run[0][1]) if run else ""
                    docs_by_name.setdefault((scanner.current_class(), name), shared)
                    covered_stems = {accessor_stem(name)}
                    for last_line, code in run[1:]:
                        follower = declaration_name(code)
                        if (is_section_heading(lines[start]) or SPEAKS_FOR_ALL.match(shared)
                                or accessor_stem(follower) in covered_stems
                                or re.search(r"\b%s\b" % re.escape(follower), shared)):
                            shared_docs[last_line] = shared
                            docs_by_name.setdefault((scanner.current_class(), follower), shared)
                            covered_stems.add(accessor_stem(follower))
            continue
        code, comment = split_comment(line)
        if code.strip():
            code_seen = True
        getter = None
        property_end = i
        if PROPERTY.match(line):
            # A Q_PROPERTY broken over lines may name its READ function on a later one; a comment after
            # it goes after its closing parenthesis.
            text = line
            while text.count("(") > text.count(")") and property_end + 1 < len(lines):
                property_end += 1
                text += " " + lines[property_end].strip()
            getter = PROPERTY_GETTER.match(text)
        if getter and comment is None and not (i > 0 and out[i - 1].lstrip().startswith("///")):
            properties.append((property_end, scanner.current_class(), getter.group(1)))
        documented_member = (comment is not None and code.strip() and scanner.scopes
                             and scanner.at_declaration_level() and not NOT_A_DECLARATION.match(code))
        scanner.feed(code)
        if documented_member and scanner.outside_bodies() and not comment.startswith(("///", "//!")):
            if scanner.in_enum() or code.rstrip().endswith((";", "}", ",")):
                out[i] = code + as_doc(comment, "///<")
                docs_by_name.setdefault((scanner.current_class(), declaration_name(code)),
                                        as_doc(comment, "").strip())
        i += 1
    for k, class_name, getter in properties:
        doc = inherited_doc(class_name, getter, docs_by_name, scanner.bases)
        if doc:
            shared_docs[k] = doc
    for k, line in enumerate(lines):
        constructor = OWNER_CONSTRUCTOR.match(line)
        if constructor and not (k > 0 and out[k - 1].lstrip().startswith("///")):
            shared_docs[k] = OWNER_CONSTRUCTOR_DOC[constructor.group(3)]
    for last_line, shared in shared_docs.items():
        if split_comment(lines[last_line])[1] is None:
            out[last_line] = lines[last_line] + " ///< " + shared
    return out, docs_by_name, scanner.bases


# Where the classes of other headers are found: a property published in a subclass (Q_PROPERTY again)
# takes the comment of its READ function in the base class that declares it.
CLASS_DEFINITION = r"^(?:class|struct)\s+(?:\w+_EXPORT\s+)?(\w+)\s*(?:final\s*)?(?::|$)"
SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_class_files = None
_parsed = {}


def header_defining(class_name):
    global _class_files
    if _class_files is None:
        _class_files = {}
        for folder in ("Host", "Source"):
            for root, _, names in os.walk(os.path.join(SOURCE_ROOT, folder)):
                for name in names:
                    if not name.endswith(".h"):
                        continue
                    path = os.path.join(root, name)
                    with open(path, encoding="utf-8") as header:
                        for defined in re.findall(CLASS_DEFINITION, header.read(), re.M):
                            _class_files.setdefault(defined, path)
    return _class_files.get(class_name)


def inherited_doc(class_name, name, docs, bases, seen=None):
    seen = seen if seen is not None else set()
    while class_name and class_name not in seen:
        seen.add(class_name)
        if (class_name, name) in docs:
            return docs[(class_name, name)]
        parents = bases.get(class_name)
        if parents is None:
            path = header_defining(class_name)
            if path is None:
                return None
            if path not in _parsed:
                with open(path, encoding="utf-8") as header:
                    _parsed[path] = filter_header(header.read().split("\n"))[1:]
            other_docs, other_bases = _parsed[path]
            if class_name not in other_bases:
                return None
            seen.discard(class_name)
            return inherited_doc(class_name, name, other_docs, other_bases, seen)
        for parent in parents:
            doc = inherited_doc(parent, name, docs, bases, seen)
            if doc:
                return doc
        return None
    return None


def main():
    with open(sys.argv[1], encoding="utf-8") as header:
        lines = header.read().split("\n")
    sys.stdout.write("\n".join(filter_header(lines)[0]))


if __name__ == "__main__":
    main()
