#!/usr/bin/env python3
"""Finds file-local names that two source files of one unity batch share.

Usage: check-unity.py BUILD_DIR

CMake's unity build (UNITY_BUILD) compiles several .cpp files as one
translation unit: BUILD_DIR/.../CMakeFiles/<target>.dir/Unity/unity_*_cxx.cxx
each #include the files of one batch. Names of internal linkage (in an
anonymous namespace, `static` at namespace scope, const variables at
namespace scope) then meet: two constants or types of one name fail to
compile, but two functions of one name with different parameters silently
become one overload set, and a call may pick the other file's function.
A macro left defined at the end of a file reaches the files after it.

Prints each clash as `unity file: name in a.cpp and b.cpp` and exits 1 when
there is any; exits 2 when BUILD_DIR holds no unity sources.
"""
import glob
import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)")
UNDEF = re.compile(r"^\s*#\s*undef\s+([A-Za-z_]\w*)")
KEYWORDS = {
    "alignas", "auto", "bool", "char", "class", "const", "consteval", "constexpr", "constinit",
    "decltype", "double", "enum", "extern", "float", "inline", "int", "long", "mutable", "noexcept",
    "operator", "override", "short", "signed", "static", "struct", "template", "thread_local",
    "typename", "union", "unsigned", "using", "void", "volatile", "final", "const_cast", "sizeof",
}
# The test framework's macros: each case or suite they define gets a name of
# its own from their arguments, not the macro's.
TEST_MACROS = {
    "TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "TYPED_TEST_SUITE", "TYPED_TEST_SUITE_P",
    "REGISTER_TYPED_TEST_SUITE_P", "INSTANTIATE_TEST_SUITE_P", "INSTANTIATE_TYPED_TEST_SUITE_P",
    "GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST", "FRIEND_TEST",
}


def strip_code(text):
    """Returns (code, directives): the text with comments, string and
    character literals blanked (newlines kept) and preprocessor lines removed;
    directives lists the preprocessor lines in order."""
    out = []
    directives = []
    i = 0
    n = len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A directive, with its continuation lines.
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                if k > 0 and text[k - 1] == "\\" and k < n:
                    j = k + 1
                    continue
                break
            directive = text[i:k]
            directives.append(re.sub(r"/\*.*?\*/|//.*", "", directive.replace("\\\n", " ")))
            out.append("\n" * directive.count("\n"))
            i = k
            continue
        line_start = False
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
        elif text.startswith("//", i):
            k = text.find("\n", i)
            i = n if k < 0 else k
        elif text.startswith("/*", i):
            k = text.find("*/", i + 2)
            k = n if k < 0 else k + 2
            out.append("\n" * text.count("\n", i, k) or " ")
            i = k
        elif c == "R" and text.startswith('R"', i) and not (i and (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.compile(r'R"([^(\s]{0,16})\(').match(text, i)
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', m.end())
            k = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + "\n" * text.count("\n", i, k))
            i = k
        elif c in "\"'":
            if c == "'" and i and text[i - 1].isalnum():
                # A digit separator (1'000) or a literal's prefix (u8'x').
                j = i - 1
                while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "_."):
                    j -= 1
                if text[j].isdigit():
                    i += 1
                    continue
            k = i + 1
            while k < n and text[k] != c and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            out.append(c + c)
            i = k + 1
        else:
            out.append(c)
            i += 1
    return "".join(out), directives


def strip_prefixes(head):
    """Drops leading attributes and template parameter lists."""
    while True:
        head = head.strip()
        if head.startswith("[["):
            k = head.find("]]")
            head = head[k + 2:] if k >= 0 else ""
            continue
        m = re.match(r"template\s*<", head)
        if m:
            depth = 0
            for k in range(m.end() - 1, len(head)):
                if head[k] == "<":
                    depth += 1
                elif head[k] == ">":
                    depth -= 1
                    if depth == 0:
                        head = head[k + 1:]
                        break
            else:
                return ""
            continue
        return head


def outside_brackets(s):
    """(index, character) of each character of s outside (), [] and {}."""
    depth = 0
    for k, ch in enumerate(s):
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        elif depth == 0:
            yield k, ch


def top_level(s, stop):
    """Index of the first character of `stop` outside (), [] and {} in s, or -1."""
    return next((k for k, ch in outside_brackets(s) if ch in stop), -1)


def last_ident(s):
    names = [m.group(0) for m in IDENT.finditer(s) if m.group(0) not in KEYWORDS]
    return names[-1] if names else None


def assignment(s):
    """Index of the top-level `=` that starts an initialiser, or -1."""
    for k, ch in outside_brackets(s):
        if ch == "=":
            before = s[k - 1] if k else ""
            after = s[k + 1] if k + 1 < len(s) else ""
            if before in "=!<>+-*/%&|^" or after == "=":
                continue
            if re.search(r"operator\s*$", s[:k]):
                continue
            return k
    return -1


def declared(head, braced):
    """The names one declaration (text before its `;` or body) declares,
    with its kind, or [] where it declares none of interest."""
    head = strip_prefixes(head)
    if not head:
        return []
    first = IDENT.match(head)
    first = first.group(0) if first else ""
    if first in ("namespace", "extern", "friend", "static_assert", "return") or head.startswith("using namespace"):
        return []
    m = re.match(r"using\s+([A-Za-z_]\w*)\s*=", head)
    if m:
        return [(m.group(1), "alias")]
    if first == "using":
        # A using-declaration brings in a name declared elsewhere: two of one
        # name may well be the same, but not a file's own of that name.
        m = re.search(r"([A-Za-z_]\w*)\s*$", head)
        return [(m.group(1), "using")] if m else []
    if first == "typedef":
        name = last_ident(re.sub(r"\[[^\]]*\]", "", head.split("(", 1)[0] if "(*" not in head else
                                 head.split("(*", 1)[1].split(")", 1)[0]))
        return [(name, "alias")] if name else []
    m = re.match(r"(?:static\s+|const\s+|constexpr\s+)*(class|struct|union|enum(?:\s+class|\s+struct)?)\s+"
                 r"(?:alignas\s*\([^)]*\)\s*)?([A-Za-z_]\w*)", head)
    if m:
        rest = head[m.end():].strip()
        if not braced and rest == "" or rest.startswith(":") or braced and rest in ("", "final") or \
                rest.startswith("final"):
            return [(m.group(2), "type")]
        # `struct X name = ...`: a variable of that type.
        head = rest if rest and rest[0] not in "{:" else head
    if re.search(r"\boperator\b", head):
        return []  # operators overload on their operand types
    eq = assignment(head)
    decl = head if eq < 0 else head[:eq]
    paren = -1
    angle = 0
    for k, ch in enumerate(decl):
        if ch == "<":
            angle += 1
        elif ch == ">" and angle:
            angle -= 1
        elif ch == "(" and angle == 0:
            paren = k
            break
    if paren >= 0 and eq < 0:
        if re.search(r"::\s*~?\s*[A-Za-z_]\w*\s*$", decl[:paren]):
            return []  # a member or a namespace's function defined here
        name = last_ident(decl[:paren])
        if name in TEST_MACROS:
            return []
        if name and not re.match(r"\s*\(\s*\*", decl[paren:]):
            return [(name, "function")]
        # A pointer to function: the name sits in the parentheses.
        m = re.match(r"\(\s*\*\s*([A-Za-z_]\w*)", decl[paren:])
        return [(m.group(1), "variable")] if m else []
    names = []
    for k, part in enumerate(split_declarators(head)):
        part_eq = assignment(part)
        part = part if part_eq < 0 else part[:part_eq]
        part = re.sub(r"\[[^\]]*\]\s*$", "", part.strip())
        part = re.sub(r"\{.*$", "", part)
        name = last_ident(part) if k == 0 else (re.match(r"[\s*&]*([A-Za-z_]\w*)\s*$", part) or [None, None])[1]
        if name and not re.search(r"::\s*" + name + r"\s*$", part):  # not a class's static member
            names.append((name, "variable"))
    return names


def split_declarators(head):
    parts = []
    angle = 0
    start = 0
    for k, ch in outside_brackets(head):
        if ch == "<":
            angle += 1
        elif ch == ">" and angle:
            angle -= 1
        elif ch == "," and angle == 0:
            parts.append(head[start:k])
            start = k + 1
    parts.append(head[start:])
    return parts


def internal(head, anonymous):
    """Whether a declaration at namespace scope has internal linkage."""
    head = strip_prefixes(head)
    words = IDENT.findall(head.split("=", 1)[0].split("(", 1)[0])
    if anonymous:
        return True
    if "static" in words[:3]:
        return True
    if "extern" in words or "inline" in words or not words:
        return False
    if words[0] in ("class", "struct", "union", "enum", "using", "typedef", "template"):
        return False
    declarator = head.split("=", 1)[0]
    if "(" in declarator and assignment(head) < 0:
        return False  # a function
    if "constexpr" in words:
        return True
    if "const" in words:
        return declarator.rfind("const") > declarator.rfind("*")
    return False


def local_names(path):
    """File-scope names of internal linkage in one source file, as
    {name: (line, kind)}, and the macros it leaves defined."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    code, directives = strip_code(text)
    names = {}
    # Scopes: ("ns", anonymous) for namespaces (the file's own included),
    # ("enum", internal) for an unscoped enumeration's body, ("other",) else.
    stack = [("ns", False)]
    buf = []
    buf_line = 1
    line = 1
    enum_body = []

    def add(found, at):
        for name, kind in found:
            names.setdefault(name, (at, kind))

    for ch in code:
        top = stack[-1]
        if ch == "\n":
            line += 1
        if top[0] == "ns":
            if ch == "{":
                head = "".join(buf).strip()
                anonymous = any(s[0] == "ns" and s[1] for s in stack)
                m = re.fullmatch(r"(?:inline\s+)?namespace(\s+[\w:]+)?(\s*\[\[[^\]]*\]\])?", head)
                if m:
                    stack.append(("ns", m.group(1) is None))
                elif re.fullmatch(r'extern\s*"C(\+\+)?"|extern', head):
                    stack.append(("ns", anonymous))
                else:
                    found = declared(head, True) if head else []
                    is_internal = bool(found) and internal(head, anonymous)
                    if is_internal:
                        add(found, buf_line)
                    unscoped_enum = re.match(r"(?:typedef\s+)?enum(?!\s+(class|struct)\b)", strip_prefixes(head))
                    if unscoped_enum and (is_internal or anonymous or not found):
                        stack.append(("enum", anonymous or is_internal, buf_line))
                        enum_body.clear()
                    else:
                        stack.append(("other",))
                buf = []
            elif ch == ";":
                head = "".join(buf).strip()
                anonymous = any(s[0] == "ns" and s[1] for s in stack)
                if head:
                    found = declared(head, False)
                    if found and internal(head, anonymous):
                        add(found, buf_line)
                buf = []
            elif ch == "}":
                stack.pop()
                buf = []
            else:
                if not buf:
                    if ch.isspace():
                        continue
                    buf_line = line
                buf.append(ch)
        elif top[0] == "enum":
            if ch == "}":
                stack.pop()
                if top[1] or any(s[0] == "ns" and s[1] for s in stack):
                    for item in "".join(enum_body).split(","):
                        m = re.match(r"\s*([A-Za-z_]\w*)", item)
                        if m:
                            names.setdefault(m.group(1), (top[2], "enumerator"))
                # `enum {...} name;` goes on as a declaration of a variable.
                buf = []
            elif ch in "({[":
                enum_body.append(ch)
            else:
                enum_body.append(ch)
        else:
            if ch == "{":
                stack.append(("other",))
            elif ch == "}":
                stack.pop()
                if stack[-1][0] == "ns":
                    # After a body: `} name;` declares on, a function's ends.
                    buf = []
    macros = {}
    for directive in directives:
        m = DEFINE.match(directive)
        if m:
            macros[m.group(1)] = True
            continue
        m = UNDEF.match(directive)
        if m:
            macros.pop(m.group(1), None)
    return names, set(macros), set(IDENT.findall(code))


def batches(build_dir):
    pattern = os.path.join(build_dir, "**", "CMakeFiles", "*.dir", "Unity", "unity_*_cxx.cxx")
    for unity in sorted(glob.glob(pattern, recursive=True)):
        with open(unity, encoding="utf-8", errors="replace") as f:
            files = [m.group(1) for m in map(INCLUDE.match, f) if m]
        files = [p if os.path.isabs(p) else os.path.join(os.path.dirname(unity), p) for p in files]
        yield unity, files


def clashes(build_dir):
    found = []
    count = 0
    cache = {}
    for unity, files in batches(build_dir):
        count += 1
        seen = {}  # name -> (file, line, kind)
        leaked = {}  # macro -> file that left it defined
        for path in files:
            if path not in cache:
                cache[path] = local_names(path)
            names, macros, idents = cache[path]
            for name, (line, kind) in sorted(names.items()):
                if name in seen:
                    other = seen[name]
                    if kind == other[2] == "using":
                        continue
                    found.append(f"{unity}: {kind} `{name}` of {path}:{line} is also "
                                 f"the {other[2]} of {other[0]}:{other[1]}")
                else:
                    seen[name] = (path, line, kind)
            for name in sorted(set(leaked) & idents):
                found.append(f"{unity}: macro `{name}` left defined by {leaked[name]} reaches {path}")
            for name in macros:
                leaked.setdefault(name, path)
    return count, found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    count, found = clashes(sys.argv[1])
    if count == 0:
        print(f"no unity sources under {sys.argv[1]} (is UNITY_BUILD on?)", file=sys.stderr)
        return 2
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} name(s) shared within a unity batch", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
