#!/usr/bin/env python3
"""Lists the enumerator names that two unscoped enumerations of the given headers share.

An application that says `using namespace` for two of our enumeration namespaces, or includes a header
that declares an unscoped enumeration at global scope, sees every enumerator of those enumerations by its
bare name; two enumerators of one name make that name ambiguous there. Scoped enumerations (enum class)
and enumerations inside a class keep their names to themselves and are left out.

    scripts/check-enum-names.py HEADER...     exit status 1 when a name is shared, the clashes on stderr
"""
import re
import sys
from collections import defaultdict

TOKEN = re.compile(r'[A-Za-z_]\w*|::|[{};=(),<>]|\S')


def strip_comments_and_strings(text):
    text = re.sub(r'//[^\n]*', ' ', text)
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])*'", "''", text)
    return re.sub(r'^\s*#[^\n]*', ' ', text, flags=re.M)


def enumerator_names(body):
    """The names an enumeration body declares: the first word of each comma-separated entry."""
    names, depth, expecting = [], 0, True
    for token in TOKEN.findall(body):
        if token in '(<':
            depth += 1
        elif token in ')>':
            depth -= 1
        elif token == ',' and depth == 0:
            expecting = True
        elif expecting and re.match(r'[A-Za-z_]\w*$', token):
            names.append(token)
            expecting = False
    return names


def unscoped_enumerations(path):
    """Yields (namespace, enumeration name, enumerator names) for each unscoped enumeration declared at
    namespace scope in the header."""
    tokens = TOKEN.findall(strip_comments_and_strings(open(path, encoding='utf-8').read()))
    scopes = []  # per open brace: a namespace name, or None for a class, function or initialiser
    pending = None  # what the next '{' opens
    i = 0
    while i < len(tokens):
        token = tokens[i]
        if token == 'namespace':
            j = i + 1
            name = []
            while j < len(tokens) and tokens[j] != '{' and tokens[j] != ';' and tokens[j] != '=':
                name.append(tokens[j])
                j += 1
            pending = ''.join(name) if j < len(tokens) and tokens[j] == '{' else None
            i = j
            continue
        if token == 'enum' and all(s is not None for s in scopes):
            j = i + 1
            scoped = tokens[j] in ('class', 'struct')
            if scoped:
                j += 1
            name = tokens[j] if re.match(r'[A-Za-z_]\w*$', tokens[j]) else ''
            while j < len(tokens) and tokens[j] not in '{;':
                j += 1
            if j < len(tokens) and tokens[j] == '{':
                k = j + 1
                while tokens[k] != '}':
                    k += 1
                if not scoped:
                    yield '::'.join(scopes), name, enumerator_names(' '.join(tokens[j + 1:k]))
                i = k + 1
                continue
            i = j
            continue
        if token == '{':
            scopes.append(pending)
            pending = None
        elif token == '}':
            if scopes:
                scopes.pop()
        elif token == ';':
            pending = None
        i += 1


def main(headers):
    owners = defaultdict(list)
    for header in headers:
        for namespace, enumeration, names in unscoped_enumerations(header):
            where = '%s::%s (%s)' % (namespace or '', enumeration or '<unnamed>', header)
            for name in names:
                owners[name].append(where)
    clashes = {name: places for name, places in owners.items() if len(places) > 1}
    for name in sorted(clashes):
        print('%s is an enumerator of %s' % (name, ' and of '.join(clashes[name])), file=sys.stderr)
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
