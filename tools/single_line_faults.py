#!/usr/bin/env python3
# How many single-line faults in one source file the tests catch: a random
# sample of lines is broken one at a time (a condition negated, an operator
# swapped, a statement left out), the test executable rebuilt and run; a
# fault is caught when a test fails. The file is put back as it was.
#
#   tools/single_line_faults.py SOURCE BUILD TARGET GTEST_FILTER [COUNT|all[:K/N]|lines:L,L] [SEED]
#   tools/single_line_faults.py src/report/PrintSystem.cpp build test_report \
#       'PrintJobTest.*:PrintSystemTest.*:-PrintJobTest.TheLongest*' 40
#
# "lines:12,40" breaks those lines only (numbered from 1);
# "all" breaks every line it can; "all:2/4" only the second quarter of them,
# so that four checkouts, each with its own build folder, share the work.
# The tests of one fault run as SHARDS processes side by side (environment,
# default 4); the first that fails ends the others.
# The build folder must have been configured with VELMORA_TESTS=ON.
import random, re, signal, subprocess, sys, time, os
# Stopped from outside, it still puts the file back.
signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
if len(sys.argv) < 5:
    sys.exit(__doc__ or 'usage: single_line_faults.py SOURCE BUILD TARGET GTEST_FILTER [COUNT] [SEED]')
SRC, BUILD, TARGET, FILTER = sys.argv[1:5]
COUNT = sys.argv[5] if len(sys.argv) > 5 else '40'
SHARDS = int(os.environ.get('SHARDS', '4'))
SEED = int(sys.argv[6]) if len(sys.argv) > 6 else 20261213
STOP_AT = 1e18
orig = open(SRC).read()
lines = orig.split('\n')
start = next(i for i, l in enumerate(lines) if l.startswith('namespace {'))
cands = []
for i, l in enumerate(lines):
    t = l.strip()
    if i < start or not t or t.startswith('//') or t.startswith('#') or t in ('{', '}', '};', '});', 'break;', 'default:') or t.startswith('case '):
        continue
    # A copy forbidden or a member made by the compiler: leaving it out changes nothing a test could see.
    if t.endswith(('= delete;', '= default;')):
        continue
    prev = lines[i-1].strip()
    complete = prev.endswith((';', '{', '}')) or prev.startswith('//') or prev == '' or prev.endswith(':')
    if t.startswith(('if (', 'while (', '} else if (')) and t.endswith((')', '{')) and t.count('(') == t.count(')'):
        cands.append((i, 'negate'))
    elif re.search(r'(==|!=|<=|>=| < | > |&&|\|\|)', t) and t.endswith(';') and complete:
        cands.append((i, 'operator'))
    elif t.endswith(';') and complete and not t.startswith(('return', 'const ', 'using', 'static', 'struct', 'class', 'int ', 'bool ', 'QByteArray ', 'QString ', 'Answer ', 'Found ', 'Traffic ', 'ipp_', 'http_', 'char ', 'ssize_t ', 'constexpr', 'std::', 'PrintQueue', 'QueueDetails', 'QueueList', 'Saved ', 'Watch ', 'sigset_t', 'milliseconds', 'LifeSign', 'mutable', 'PrintLimits', 'QuietPipe', 'bool ', 'Clock', 'cups_option_t')):
        cands.append((i, 'delete'))
if COUNT.startswith('lines:'):
    wanted = {int(n) for n in COUNT[6:].split(',')}
    sample = [c for c in cands if c[0] + 1 in wanted]
elif COUNT.startswith('all'):
    sample = cands
    if ':' in COUNT:
        k, n = map(int, COUNT.split(':')[1].split('/'))
        sample = [c for j, c in enumerate(cands) if j % n == k - 1]
else:
    random.seed(SEED)
    sample = random.sample(cands, min(int(COUNT), len(cands)))
def test_names():
    out = subprocess.run([os.path.join(BUILD, 'tests', TARGET), '--gtest_list_tests', '--gtest_filter=' + FILTER],
                         capture_output=True, text=True, env=dict(os.environ, QT_QPA_PLATFORM='offscreen')).stdout
    names, suite = [], ''
    for l in out.split('\n'):
        if not l.strip() or l.startswith(('Note', 'QStandardPaths')):
            continue
        if not l.startswith(' '):
            suite = l.split()[0]
        else:
            names.append(suite + l.split()[0])
    return names
def run_tests(env):
    # Shares by name, not gtest's own sharding: tests that run the test
    # program again in a child pass it their environment.
    names = test_names()
    procs = []
    for k in range(SHARDS):
        share = names[k::SHARDS]
        if not share:
            continue
        procs.append(subprocess.Popen([os.path.join(BUILD, 'tests', TARGET), '--gtest_break_on_failure',
                                       '--gtest_filter=' + ':'.join(share)], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                      start_new_session=True))
    deadline = time.time() + 400
    verdict = 'survived'
    while procs:
        for p in list(procs):
            rc = p.poll()
            if rc is None:
                continue
            procs.remove(p)
            if rc != 0:
                verdict = 'killed'
        if verdict != 'survived' or time.time() > deadline:
            if verdict == 'survived':
                verdict = 'killed (timeout)'
            for p in procs:
                try:
                    os.killpg(p.pid, 9)
                except ProcessLookupError:
                    pass
                p.wait()
            break
        time.sleep(0.2)
    return verdict
def mutate(i, kind):
    l = lines[i]
    if kind == 'negate':
        m = re.match(r'^(\s*(?:\} else )?(?:if|while) \()(.*)(\)\s*\{?)$', l)
        return m.group(1) + '!(' + m.group(2) + ')' + m.group(3)
    if kind == 'operator':
        for a, b in (('==', '!='), ('!=', '=='), ('<=', '<'), ('>=', '>'), (' < ', ' <= '), (' > ', ' >= '), ('&&', '||'), ('||', '&&')):
            if a in l:
                return l.replace(a, b, 1)
    return re.sub(r'^(\s*)', r'\1// ', l, count=1)
results = []
try:
    for i, kind in sample:
        if time.time() > STOP_AT:
            break
        mutated = list(lines)
        mutated[i] = mutate(i, kind)
        open(SRC, 'w').write('\n'.join(mutated))
        b = subprocess.run(['cmake', '--build', BUILD, '-j4', '--target', TARGET], capture_output=True, text=True)
        if b.returncode != 0:
            verdict = 'no-build'
        else:
            env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
            env['VELMORA_BIN_DIR'] = os.path.abspath(BUILD)
            verdict = run_tests(env)
        print(f'{i+1}: {kind}: {verdict}: {lines[i].strip()}', flush=True)
        results.append(verdict)
finally:
    open(SRC, 'w').write(orig)
built = [r for r in results if r != 'no-build']
killed = [r for r in built if r.startswith('killed')]
print(f'{len(killed)} of {len(built)} faults that build are caught ({len(results) - len(built)} did not build)')
