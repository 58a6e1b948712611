#!/usr/bin/env python3
"""How many single-line faults in one source file the tests catch.

Each fault changes one line; it is built and the tests run on their own, and
it is caught when a test fails. The file is always put back as it was.

  tools/single_line_faults.py [options] SOURCE BUILD TARGET GTEST_FILTER [COUNT|all[:K/N]|lines:L,L] [SEED]
  tools/single_line_faults.py src/core/Money.cpp build test_core '*' all
  tools/single_line_faults.py --since main --dry-run src/report/PrintSystem.cpp build test_report '*' all
  tools/single_line_faults.py --also Velmora src/ui/Screen.cpp build test_app 'SilentScreen*' 40

--also names a target built with the tests each time, for tests that start
a program of their own (build/Velmora/Velmora): without it the program
they start keeps the file as it was, and every fault in it survives.

Kinds of fault, several on a line where it allows more than one:
  negate    the whole condition of an if/while/else if
  operator  the first comparison or logical operator swapped (lines without if)
  delete    a complete one-line statement left out
  body      the one-line body of an if/for/while/else left out (same or next line)
  return    a returned value changed (true/false, a number to 0 or +1, an
            enumerator to another of the file, a condition negated, else {})
  boundary  a comparison moved by one (< and <=, > and >=, == 0 to <= 0,
            != 0 to > 0), a "+ 1"/"- 1" removed, or "+ 1" added after == / !=
  constant  a number n to n+1 and to 0, a bool flipped, a string's content
            changed (not a format)

COUNT: a random sample of that many faults (default 40, SEED fixes it);
"all" every fault; "all:2/4" only the second quarter of them, so that four
checkouts, each with its own build folder, share the work; "lines:12,40"
the faults of those lines only (numbered from 1); "survivors:LOG" the
faults a run listed as survivors in its output LOG, again (after new tests,
to confirm them caught). --lines and --since
restrict the faults before the choice.
The tests of one fault run as SHARDS processes side by side (environment,
default 4); the first that fails ends the others. JOBS (default 3) is the
build's -j. A run that lasts longer than TIMEOUT seconds (default: ten times
the run of the tests on the file as it is, at least 30) counts as caught.
The build folder must have been configured with VELMORA_TESTS=ON.
"""
import argparse
import os
import random
import re
import signal
import subprocess
import sys
import time

# Stopped from outside, it still puts the file back.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
signal.signal(signal.SIGHUP, lambda *_: sys.exit(1))


# ---------------------------------------------------------------------------
# Reading a line: which parts are code, so that no fault lands in a comment,
# and where the string literals are.

def split_line(line, in_block):
    """Returns ([(kind, start, end)], in_block) with kind code, string, char
    or comment; in_block tells whether a /* comment goes on after the line."""
    parts, i, n = [], 0, len(line)
    start, kind = 0, 'comment' if in_block else 'code'
    while i < n:
        if kind == 'comment':
            if in_block:
                j = line.find('*/', i)
                if j < 0:
                    break
                i = j + 2
                parts.append(('comment', start, i))
                in_block, start, kind = False, i, 'code'
                continue
            break  # a // comment runs to the end
        c = line[i]
        if line.startswith('//', i) or line.startswith('/*', i):
            parts.append(('code', start, i))
            start, kind = i, 'comment'
            in_block = line.startswith('/*', i)
            i += 2
            continue
        if c in '"\'':
            # A raw string is left whole: its end cannot be told on one line.
            if c == '"' and i > 0 and line[i - 1] == 'R':
                parts.append(('code', start, n))
                return [p for p in parts if p[1] < p[2]], in_block
            parts.append(('code', start, i))
            j = i + 1
            while j < n and line[j] != c:
                j += 2 if line[j] == '\\' else 1
            parts.append(('string' if c == '"' else 'char', i, min(j + 1, n)))
            i = start = min(j + 1, n)
            continue
        i += 1
    parts.append((kind, start, n))
    return [p for p in parts if p[1] < p[2]], in_block


def code_of(line, parts):
    """The line with strings and chars blanked and comments cut: offsets stay."""
    out = []
    for kind, a, b in parts:
        if kind == 'code':
            out.append(line[a:b])
        elif kind in ('string', 'char'):
            out.append(line[a] + ' ' * (b - a - 2) + line[b - 1])
        else:
            out.append(' ' * (b - a))
    return ''.join(out)


def closing(code, open_at):
    """Index of the bracket that closes the one at open_at, or -1."""
    pairs = {'(': ')', '[': ']', '{': '}'}
    depth, stack = 0, []
    for i in range(open_at, len(code)):
        c = code[i]
        if c in pairs:
            stack.append(pairs[c])
            depth += 1
        elif c in ')]}':
            if not stack or stack.pop() != c:
                return -1
            depth -= 1
            if depth == 0:
                return i
    return -1


HEADER = re.compile(r'^(\s*)(\}\s*)?(else\s+)?(if|for|while)\s*\(')
ELSE = re.compile(r'^(\s*)(\}\s*)?else\b(?!\s+if\b)')


def header_end(code):
    """For a line that starts an if/for/while/else header: the index where
    its body starts (after the closing parenthesis or the else), else None."""
    m = HEADER.match(code)
    if m:
        close = closing(code, m.end() - 1)
        return None if close < 0 else close + 1
    m = ELSE.match(code)
    return m.end() if m else None


# ---------------------------------------------------------------------------
# The faults of one line: (kind, faulted line), none twice.

DECLARATION = ('return', 'const ', 'using', 'static', 'struct', 'class', 'int ', 'bool ', 'QByteArray ',
               'QString ', 'Answer ', 'Found ', 'Traffic ', 'ipp_', 'http_', 'char ', 'ssize_t ', 'constexpr',
               'std::', 'PrintQueue', 'QueueDetails', 'QueueList', 'Saved ', 'Watch ', 'sigset_t', 'milliseconds',
               'LifeSign', 'mutable', 'PrintLimits', 'QuietPipe', 'Clock', 'cups_option_t')
SWAPS = (('==', '!='), ('!=', '=='), ('<=', '<'), ('>=', '>'), (' < ', ' <= '), (' > ', ' >= '), ('&&', '||'),
         ('||', '&&'))
COMPARISON = re.compile(r' (<=|>=|==|!=|<|>) ')
NUMBER = re.compile(r'(?<![\w.])(0[xX][0-9a-fA-F]+|\d+\.\d*(?:[eE][+-]?\d+)?|\.\d+(?:[eE][+-]?\d+)?|\d+[eE][+-]?\d+|\d+)'
                    r'([uUlLfF]*)(?![\w.])')
DEFAULTISH = re.compile(r'^(\{\}|std::nullopt|nullptr|[\w:]+\(\)|[\w:]+\{\})$')
BOOLISH = re.compile(r'(==|!=|<=|>=| < | > |&&|\|\||^!|^\w*(is|has|can|contains|starts|ends)\w*\()', re.I)


def bumped(literal, suffix):
    """n+1 and 0 for a number literal, as literals of the same type."""
    if literal.lower().startswith('0x'):
        value = int(literal, 16)
        return [hex(value + 1) + suffix] + (['0x0' + suffix] if value else [])
    if re.fullmatch(r'\d+', literal):
        value = int(literal)
        return [str(value + 1) + suffix] + (['0' + suffix] if value else [])
    value = float(literal)
    return [repr(value + 1) + suffix] + (['0.0' + suffix] if value else [])


def right_operand_end(code, start):
    """Where the right operand of a comparison that ends at start stops."""
    depth, i = 0, start
    while i < len(code):
        c = code[i]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                break
            depth -= 1
        elif depth == 0 and (c in ';,?:' or code.startswith(('&&', '||'), i)):
            break
        i += 1
    while i > start and code[i - 1] == ' ':
        i -= 1
    return i


def line_faults(lines, i, parts, enumerators):
    line = lines[i]
    code = code_of(line, parts)
    t = code.strip()
    # A failed static_assert is no fault a test could catch.
    if not t or t.startswith(('#', 'static_assert')):
        return []
    out = []

    def add(kind, new):
        if new != line and all(new != f for _, f in out):
            out.append((kind, new))

    def at(a, b, text):
        return line[:a] + text + line[b:]

    prev = lines[i - 1].strip() if i > 0 else ''
    prev_code = code_of(lines[i - 1], split_line(lines[i - 1], False)[0]).strip() if i > 0 else ''
    complete = prev.endswith((';', '{', '}')) or prev.startswith('//') or prev == '' or prev.endswith(':')
    head = header_end(code)
    # The statement on the next line is the whole body of the header above.
    prev_head = header_end(prev_code) if prev_code else None
    is_next_body = (prev_head is not None and prev_code[prev_head:].strip() == '' and t.endswith(';')
                    and header_end(code) is None)

    # The kinds there were from the start.
    if t in ('{', '}', '};', '});', 'default:'):
        pass
    elif (t.startswith(('if (', 'while (', '} else if (', 'else if (')) and t.endswith((')', '{'))
            and t.count('(') == t.count(')')):
        m = re.match(r'^(\s*(?:\}\s*)?(?:else )?(?:if|while) \()(.*)(\)\s*\{?)$', code.rstrip())
        if m:
            add('negate', line[:len(m.group(1))] + '!(' + line[len(m.group(1)):m.end(2)] + ')' + line[m.end(2):])
    elif re.search(r'(==|!=|<=|>=| < | > |&&|\|\|)', t) and t.endswith(';') and complete:
        for a, b in SWAPS:
            k = code.find(a)
            if k >= 0:
                add('operator', at(k, k + len(a), b))
                break
    elif (t.endswith(';') and complete and not t.startswith(DECLARATION) and head is None
          and not t.endswith(('= delete;', '= default;')) and t not in ('break;', 'continue;')):
        # (A copy forbidden or a member made by the compiler: leaving it out changes nothing.)
        indent = line[:len(line) - len(line.lstrip())]
        add('delete', indent + '// ' + line.lstrip())

    # A one-line body: on the header's line, or alone on the next.
    if head is not None:
        rest = code[head:].strip()
        if rest.endswith(';') and not rest.startswith('{'):
            end = len(code.rstrip())
            add('body', line[:head] + ' {}' + line[end:])
    if is_next_body:
        indent = line[:len(line) - len(line.lstrip())]
        add('body', indent + '{}' + line[len(code.rstrip()):])

    # A returned value.
    for m in re.finditer(r'\breturn\s+', code):
        semi = m.end()
        depth = 0
        while semi < len(code) and not (code[semi] == ';' and depth == 0):
            depth += code[semi] in '([{'
            depth -= code[semi] in ')]}'
            semi += 1
        if semi >= len(code):
            continue
        a, b = m.end(), semi
        value = line[a:b].strip()
        if value in ('true', 'false'):
            add('return', at(a, b, 'false' if value == 'true' else 'true'))
            continue
        num = re.fullmatch(r'-?\s*' + NUMBER.pattern, value)
        if num:
            for v in bumped(num.group(1), num.group(2)):
                add('return', at(a, b, ('-' if value.startswith('-') else '') + v))
            continue
        enum = re.fullmatch(r'((?:\w+::)+)(\w+)', value)
        if enum and enum.group(1) != 'std::':
            others = sorted(enumerators.get(enum.group(1), set()) - {enum.group(2)})
            if others:
                add('return', at(a, b, enum.group(1) + others[0]))
        # A one-line function that says it gives a bool.
        said_bool = re.match(r'\s*(static\s+|inline\s+|constexpr\s+)*bool\s+\w+\s*\(', code) or '-> bool' in code
        if (BOOLISH.search(value) or said_bool) and not value.startswith('!('):
            add('return', at(a, b, '!(' + value + ')'))
        elif value.startswith('!('):
            add('return', at(a, b, value[1:]))
        elif not DEFAULTISH.match(value):
            add('return', at(a, b, '{}'))

    # A boundary moved by one.
    for m in COMPARISON.finditer(code):
        op, a, b = m.group(1), m.start(1), m.end(1)
        moved = {'<': '<=', '<=': '<', '>': '>=', '>=': '>'}.get(op)
        if moved:
            add('boundary', at(a, b, moved))
        if op in ('==', '!=') and re.match(r'0(\.0*)?[fFlL]?(?![\w.])', code[m.end():]):
            add('boundary', at(a, b, '<=' if op == '==' else '>'))
        if op in ('==', '!='):
            end = right_operand_end(code, m.end())
            operand = code[m.end():end].strip()
            if operand and not NUMBER.fullmatch(operand) and not re.search(r"['\"]|^(true|false|nullptr)$", operand) \
                    and not re.search(r' [+-] 1$', operand):
                add('boundary', at(end, end, ' + 1'))
    if COMPARISON.search(code) or head is not None or '&&' in code or '||' in code:
        for m in re.finditer(r' [+-] 1(?![\w.])', code):
            add('boundary', at(m.start(), m.end(), ''))

    # A constant.
    if not t.startswith('extern '):
        for kind, a, b in parts:
            if kind != 'code':
                continue
            for m in NUMBER.finditer(line, a, b):
                # The digits of a name's end (x2) are no literal; a sign is kept.
                for v in bumped(m.group(1), m.group(2)):
                    add('constant', at(m.start(), m.end(), v))
            for m in re.finditer(r'\b(true|false)\b', line[a:b]):
                s = a + m.start()
                add('constant', at(s, s + len(m.group(1)), 'false' if m.group(1) == 'true' else 'true'))
    if not t.startswith('extern '):
        for kind, a, b in parts:
            if kind != 'string' or b - a < 2 or line[b - 1] != '"':
                continue
            content = line[a + 1:b - 1]
            # A format's specifiers are its own kind of constant.
            if re.search(r'%(\d|[-+ #0]*\d*(\.\d+)?[a-zA-Z])', content):
                continue
            if not content:
                changed = 'X'
            elif content.endswith('\\') or re.search(r'\\[^\\]$', content) or len(content) >= 2 and content[-2] == '\\':
                changed = content + 'X'
            else:
                changed = content[:-1] + ('Y' if content[-1] == 'X' else 'X')
            add('constant', at(a + 1, b - 1, changed))
    return out


def all_faults(lines):
    """[(line index, kind, faulted line)] in the order of the file."""
    text_parts, in_block = [], False
    for line in lines:
        parts, in_block = split_line(line, in_block)
        text_parts.append(parts)
    # Enumerators seen in the file, by qualifier: a plausible other value.
    enumerators = {}
    for line, parts in zip(lines, text_parts):
        for m in re.finditer(r'\b((?:\w+::)+)([A-Z]\w*)\b(?!\s*[(<:])', code_of(line, parts)):
            enumerators.setdefault(m.group(1), set()).add(m.group(2))
    faults = []
    for i, parts in enumerate(text_parts):
        if all(k == 'comment' for k, _, _ in parts):
            continue
        for kind, new in line_faults(lines, i, parts, enumerators):
            faults.append((i, kind, new))
    return faults


# ---------------------------------------------------------------------------
# Which lines.

def parse_ranges(text):
    wanted = set()
    for piece in text.split(','):
        a, _, b = piece.partition('-')
        wanted.update(range(int(a), int(b or a) + 1))
    return wanted


def changed_lines(src, rev):
    """Lines of the file as it is now that differ from the revision."""
    folder = os.path.dirname(os.path.abspath(src))
    diff = subprocess.run(['git', '-C', folder, 'diff', '-U0', rev, '--', os.path.abspath(src)],
                          capture_output=True, text=True)
    if diff.returncode != 0:
        sys.exit(f'git diff {rev}: {diff.stderr.strip()}')
    wanted = set()
    for m in re.finditer(r'^@@ -\S+ \+(\d+)(?:,(\d+))? @@', diff.stdout, re.M):
        first, count = int(m.group(1)), int(m.group(2) or 1)
        wanted.update(range(first, first + count))
    return wanted


# ---------------------------------------------------------------------------
# Running.

def test_names(binary, flt):
    listed = subprocess.run([binary, '--gtest_list_tests', '--gtest_filter=' + flt], capture_output=True, text=True,
                            env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
    names, suite = [], ''
    for l in listed.stdout.split('\n'):
        if not l.strip() or l.startswith(('Note', 'QStandardPaths')):
            continue
        if not l.startswith(' '):
            suite = l.split()[0]
        else:
            names.append(suite + l.split()[0])
    return names


def run_tests(binary, names, env, limit, shards):
    """'killed' when a test fails, 'killed (timeout)' past the limit, else 'survived'."""
    # Shares by name, not gtest's own sharding: tests that run the test
    # program again in a child pass it their environment.
    procs, started = [], []
    try:
        for k in range(shards):
            share = names[k::shards]
            if share:
                started.append(subprocess.Popen([binary, '--gtest_break_on_failure', '--gtest_filter=' + ':'.join(share)],
                                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                              start_new_session=True))
                procs.append(started[-1])
        deadline = time.time() + limit
        while procs:
            for p in list(procs):
                rc = p.poll()
                if rc is not None:
                    procs.remove(p)
                    if rc != 0:
                        return 'killed'
            if time.time() > deadline:
                return 'killed (timeout)'
            time.sleep(0.05)
        return 'survived'
    finally:
        # Every share's group, also of one that already failed: a test that
        # breaks on its failure leaves what it started (servers, the program).
        for p in started:
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            p.wait()


def build(build_dir, targets, jobs):
    # A stop must end the compilers too before the file is put back: one that
    # finished after it would leave an object newer than the file, built from
    # the fault, and the next build would keep it.
    p = subprocess.Popen(['cmake', '--build', build_dir, f'-j{jobs}', '--target', *targets],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        return p.wait() == 0
    finally:
        if p.returncode is None:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('source')
    ap.add_argument('build')
    ap.add_argument('target')
    ap.add_argument('filter')
    ap.add_argument('count', nargs='?', default='40')
    ap.add_argument('seed', nargs='?', type=int, default=20261213)
    ap.add_argument('--dry-run', action='store_true', help='list the faults it would make, run nothing')
    ap.add_argument('--lines', help='only these lines, e.g. 10-40,55')
    ap.add_argument('--since', metavar='REV', help='only the lines changed since REV (git diff -U0 REV)')
    ap.add_argument('--kinds', help='only these kinds, e.g. return,boundary')
    ap.add_argument('--also', action='append', default=[], metavar='TARGET',
                    help='another target built with each fault, e.g. the program the tests start')
    args = ap.parse_args()

    orig = open(args.source).read()
    lines = orig.split('\n')
    faults = all_faults(lines)
    if args.lines:
        wanted = parse_ranges(args.lines)
        faults = [f for f in faults if f[0] + 1 in wanted]
    if args.since:
        wanted = changed_lines(args.source, args.since)
        faults = [f for f in faults if f[0] + 1 in wanted]
    if args.kinds:
        kinds = set(args.kinds.split(','))
        faults = [f for f in faults if f[1] in kinds]
    count = args.count
    if count.startswith('survivors:'):
        listed = open(count[len('survivors:'):]).read().split('survivors:\n', 1)[-1]
        wanted = {(int(m.group(1)) - 1, m.group(2), m.group(3))
                  for m in re.finditer(r'^(\d+): (\w+)\n  - .*\n  \+ (.*)$', listed, re.M)}
        sample = [f for f in faults if (f[0], f[1], f[2].strip()) in wanted]
        if len(sample) != len(wanted):
            sys.exit(f'{len(wanted) - len(sample)} survivors of {count[10:]} are not faults of the file as it is now')
    elif count.startswith('lines:'):
        wanted = {int(n) for n in count[6:].split(',')}
        sample = [f for f in faults if f[0] + 1 in wanted]
    elif count.startswith('all'):
        sample = faults
        if ':' in count:
            k, n = map(int, count.split(':')[1].split('/'))
            sample = [f for j, f in enumerate(faults) if j % n == k - 1]
    else:
        random.seed(args.seed)
        sample = sorted(random.sample(faults, min(int(count), len(faults))))

    if args.dry_run:
        for i, kind, new in sample:
            print(f'{i + 1}: {kind}\n  - {lines[i].strip()}\n  + {new.strip()}')
        by_kind = {}
        for _, kind, _ in sample:
            by_kind[kind] = by_kind.get(kind, 0) + 1
        print(f'{len(sample)} faults on {len({f[0] for f in sample})} lines: '
              + ', '.join(f'{k} {v}' for k, v in sorted(by_kind.items())))
        return 0

    binary = os.path.join(args.build, 'tests', args.target)
    jobs = os.environ.get('JOBS', '3')
    shards = int(os.environ.get('SHARDS', '4'))
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen', VELMORA_BIN_DIR=os.path.abspath(args.build))
    # The file as it is must build and pass, or no fault could be told apart.
    targets = [args.target] + args.also
    if not build(args.build, targets, jobs):
        sys.exit(f'{args.target} does not build with {args.source} as it is')
    names = test_names(binary, args.filter)
    if not names:
        sys.exit(f'no test of {args.target} matches {args.filter}')
    began = time.time()
    if run_tests(binary, names, env, 3600, shards) != 'survived':
        sys.exit(f'the tests fail with {args.source} as it is')
    limit = float(os.environ.get('TIMEOUT', 0)) or max(30.0, 10 * (time.time() - began))

    started = time.time()
    results = []
    try:
        for i, kind, new in sample:
            faulted = list(lines)
            faulted[i] = new
            open(args.source, 'w').write('\n'.join(faulted))
            verdict = run_tests(binary, names, env, limit, shards) if build(args.build, targets, jobs) else 'no-build'
            print(f'{i + 1}: {kind}: {verdict}: {new.strip()}', flush=True)
            results.append((i, kind, new, verdict))
    finally:
        open(args.source, 'w').write(orig)
        # The binaries left are those of the last fault: built again from the
        # file as it is, so that tests run next do not take them for its own.
        build(args.build, targets, jobs)
    built = [r for r in results if r[3] != 'no-build']
    survivors = [r for r in built if r[3] == 'survived']
    print(f'\n{len(survivors)} survivors:')
    for i, kind, new, _ in survivors:
        print(f'{i + 1}: {kind}\n  - {lines[i].strip()}\n  + {new.strip()}')
    hangs = sum(1 for r in built if r[3] == 'killed (timeout)')
    print(f'{len(built) - len(survivors)} of {len(built)} faults that build are caught ({hangs} of them by a hang; '
          f'{len(results) - len(built)} did not build) in {time.time() - started:.0f} s')
    return 0


if __name__ == '__main__':
    sys.exit(main())
