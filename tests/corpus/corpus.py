#!/usr/bin/env python3
"""The corpus of programs, run by the core and by Free Pascal and set side by side.

  corpus.py differential --lang-run BIN --fpc FPC --work DIR
      every program in run/ and every ready program: the printed text, the exit code and the
      final value of every cell must be the same in both; a case may also name its exit
      code, the core's message, or that the core stops it at the step limit (fpc is not
      asked then: it would never end).
  corpus.py errors --lang-run BIN --fpc FPC --work DIR
      every case of errors.txt: the core's first error at the line, column and message the
      table gives, and fpc refusing the text too unless the table says this language is
      narrower there or the text is past one of this language's limits.

Free Pascal's builds are kept in DIR under the hash of the text, so a second run compiles
only what changed; the rest runs in parallel.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FPC_FLAGS = ['-Mdelphi', '-Cr', '-Co']
# The footer prints this before the cells, so the program's own output is all that precedes it.
MARKER = b'\x01@@final-values@@\n'
EXPECT = re.compile(r'\{\s*expect:\s*(.*?)\s*\}')


class CaseFailure(Exception):
    pass


def run_core(lang_run, path):
    done = subprocess.run([lang_run, path], capture_output=True, timeout=120)
    if done.returncode != 0:
        raise CaseFailure('lang_run exited with %d\n%s' %
                          (done.returncode, done.stderr.decode('utf-8', 'replace')))
    return json.loads(done.stdout.decode('utf-8', 'surrogateescape'))


def compile_fpc(fpc, work, text):
    """Compiles text once per build dir; returns (exit code, compiler output, binary)."""
    key = hashlib.sha256((' '.join(FPC_FLAGS) + '\0' + text).encode()).hexdigest()[:20]
    folder = os.path.join(work, key)
    binary = os.path.join(folder, 'prog')
    result = os.path.join(folder, 'compile.json')
    if os.path.exists(result):
        with open(result, encoding='utf-8') as f:
            saved = json.load(f)
        if saved['rc'] != 0 or os.path.exists(binary):
            return saved['rc'], saved['log'], binary
    os.makedirs(folder, exist_ok=True)
    source = os.path.join(folder, 'prog.pas')
    with open(source, 'w', encoding='utf-8', newline='') as f:
        f.write(text)
    done = subprocess.run([fpc, *FPC_FLAGS, '-FE' + folder, '-o' + binary, source],
                          capture_output=True, timeout=120)
    log = (done.stdout + done.stderr).decode('utf-8', 'replace')
    with open(result + '.part', 'w', encoding='utf-8') as f:
        json.dump({'rc': done.returncode, 'log': log}, f)
    os.replace(result + '.part', result)
    return done.returncode, log, binary


def with_footer(text, cells):
    """The program with every cell printed after the marker, just before its last end."""
    ends = list(re.finditer(r'\bend\s*\.', text, re.IGNORECASE))
    if not ends:
        raise CaseFailure('no final "end." to put the footer before')
    at = ends[-1].start()
    footer = ['', ';', "write(#1'@@final-values@@');", 'writeln;']
    footer += ['writeln(%s);' % cell for cell in cells]
    return text[:at] + '\n'.join(footer) + '\n' + text[at:]


def expectations(text):
    found = {}
    for item in EXPECT.findall(text):
        word, _, rest = item.partition(' ')
        found[word] = rest.strip()
    return found


def show(data):
    return data.decode('utf-8', 'backslashreplace') if isinstance(data, bytes) else str(data)


def differential_case(args, name, path):
    with open(path, encoding='utf-8', newline='') as f:
        text = f.read()
    expect = expectations(text)
    core = run_core(args.lang_run, path)
    if core['error'] is not None:
        raise CaseFailure('the core refuses it: %s' % core['error']['message'])
    output = core['output'].encode('utf-8', 'surrogateescape')
    problems = []
    if core['ending'] == 'complete' and core['exit_code'] != 0:
        problems.append('complete, yet exit code %d' % core['exit_code'])
    if 'message' in expect and core['message'] != expect['message']:
        problems.append('core message\n  %s\nexpected\n  %s' % (core['message'], expect['message']))
    if 'step-limit' in expect:
        if core['ending'] != 'step-limit':
            problems.append('expected the step limit, the run ended %s' % core['ending'])
        elif core['steps'] != 10000:
            problems.append('stopped after %d steps, not 10000' % core['steps'])
        if problems:
            raise CaseFailure('\n'.join(problems))
        return 'core only'
    if core['ending'] == 'step-limit':
        raise CaseFailure('the core stopped it at the step limit')
    if 'exit' in expect and core['exit_code'] != int(expect['exit']):
        problems.append('core exit code %d, expected %s' % (core['exit_code'], expect['exit']))

    rc, log, binary = compile_fpc(args.fpc, args.work, with_footer(text, core['cells']))
    if rc != 0:
        raise CaseFailure('\n'.join(problems + ['fpc refuses it:\n' + log]))
    ran = subprocess.run([binary], capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
    if 'exit' in expect and ran.returncode != int(expect['exit']):
        problems.append('fpc exit code %d, expected %s' % (ran.returncode, expect['exit']))
    if ran.returncode != core['exit_code']:
        problems.append('exit code: core %d, fpc %d' % (core['exit_code'], ran.returncode))
    fpc_output, marker, values = ran.stdout.partition(MARKER)
    if ran.returncode == 0 and not marker:
        problems.append('fpc printed no final values')
    if fpc_output != output:
        problems.append('output differs\n--- core\n%s\n--- fpc\n%s' % (show(output), show(fpc_output)))
    if marker and ran.returncode == 0:
        fpc_values = [int(v) for v in values.split()]
        differing = ['%s: core %d, fpc %d' % (cell, mine, theirs)
                     for cell, mine, theirs in zip(core['cells'], core['final_values'], fpc_values)
                     if mine != theirs]
        if len(fpc_values) != len(core['final_values']):
            differing.append('%d values from fpc, %d from the core' %
                             (len(fpc_values), len(core['final_values'])))
        if differing:
            problems.append('final values differ:\n  ' + '\n  '.join(differing))
    if problems:
        raise CaseFailure('\n'.join(problems))
    return '%d steps' % core['steps']


def ready_cases(args):
    done = subprocess.run([args.lang_run, '--ready'], capture_output=True, timeout=60, check=True)
    ready = json.loads(done.stdout.decode('utf-8'))
    folder = os.path.join(args.work, 'ready')
    os.makedirs(folder, exist_ok=True)
    cases = []
    for number, program in enumerate(ready, 1):
        path = os.path.join(folder, 'ready_%02d.pas' % number)
        with open(path, 'w', encoding='utf-8', newline='') as f:
            f.write(program['text'])
        cases.append(('ready %02d «%s»' % (number, program['title']), path, program))
    return cases


def check_ready(args, program, path):
    """What a ready program owes the learner beyond agreeing with fpc."""
    text = program['text']
    lines = text.rstrip('\n').split('\n')
    problems = []
    if not 8 <= len(lines) <= 20:
        problems.append('%d lines, not 8 to 20' % len(lines))
    if not re.fullmatch(r'\{ Задание: .+\? \}', lines[0]):
        problems.append('the first line is not the task: %s' % lines[0])
    if not re.search(r'\bwrite(ln)?\b', text, re.IGNORECASE):
        problems.append('prints nothing')
    core = run_core(args.lang_run, path)
    if core['error'] is None:
        if not core['task'].startswith('Задание:'):
            problems.append('the layout has no task: %r' % core['task'])
        if core['ending'] != 'complete' or core['exit_code'] != 0:
            problems.append('does not end cleanly: %s %s' % (core['ending'], core['message']))
        if not core['output'].strip():
            problems.append('its run prints nothing')
        if core['steps'] > args.ready_steps:
            problems.append('%d steps, more than %d' % (core['steps'], args.ready_steps))
    if problems:
        raise CaseFailure('\n'.join(problems))


def differential(args):
    cases = [(os.path.splitext(n)[0], os.path.join(args.corpus, 'run', n), None)
             for n in sorted(os.listdir(os.path.join(args.corpus, 'run'))) if n.endswith('.pas')]
    cases += ready_cases(args)

    def one(case):
        name, path, program = case
        if program is not None:
            check_ready(args, program, path)
        return differential_case(args, name, path)

    return run_all(args, cases, one)


def parse_errors(path):
    """errors.txt: '=== name', header lines 'key: value', '---', the program up to the next ===.

    In a program, '@@repeat N TEXT' stands for N lines of TEXT and '@@join N TEXT' for one
    line of N copies of TEXT, so the limits need no pages of filler.
    """
    with open(path, encoding='utf-8', newline='') as f:
        lines = f.read().split('\n')
    cases = []
    current = None
    for number, line in enumerate(lines, 1):
        if line.startswith('=== '):
            current = {'name': line[4:].strip(), 'header': {}, 'body': None, 'line': number}
            cases.append(current)
        elif current is None:
            continue
        elif current['body'] is None:
            if line == '---':
                current['body'] = []
            elif line.strip() and not line.startswith('#'):
                key, _, value = line.partition(':')
                current['header'][key.strip()] = value.strip()
        else:
            current['body'].append(line)
    names = set()
    for case in cases:
        if case['name'] in names:
            raise SystemExit('errors.txt: %s twice' % case['name'])
        names.add(case['name'])
        body = case['body'] or []
        while body and body[-1] == '':
            body.pop()
        text = []
        for line in body:
            m = re.fullmatch(r'@@(repeat|join) (\d+) (.*)', line)
            if m and m.group(1) == 'repeat':
                text += [m.group(3)] * int(m.group(2))
            elif m:
                text.append(m.group(3) * int(m.group(2)))
            else:
                text.append(line)
        case['text'] = '\n'.join(text) + '\n' if text else ''
        if case['header'].get('end') == 'no newline':
            case['text'] = case['text'].rstrip('\n')
    return cases


def error_case(args, case):
    header = case['header']
    for key in ('at', 'message', 'fpc'):
        if key not in header:
            raise CaseFailure('errors.txt line %d: no "%s:"' % (case['line'], key))
    folder = os.path.join(args.work, 'errors')
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, case['name'] + '.pas')
    with open(path, 'w', encoding='utf-8', newline='') as f:
        f.write(case['text'])
    core = run_core(args.lang_run, path)
    problems = []
    error = core['error']
    if error is None:
        problems.append('the core accepts it (ending %s)' % core.get('ending'))
    else:
        line, column = (int(v) for v in header['at'].split(':'))
        if (error['line'], error['column']) != (line, column):
            problems.append('at %d:%d, expected %d:%d' % (error['line'], error['column'], line, column))
        if error['message'] != header['message']:
            problems.append('message\n  %s\nexpected\n  %s' % (error['message'], header['message']))
        prefix = 'Строка %d, позиция %d: ' % (error['line'], error['column'])
        if not error['message'].startswith(prefix):
            problems.append('the message does not begin with its place: %s' % error['message'])
        if core.get('program_despite_error'):
            problems.append('a program came with the error')
    verdict = header['fpc'].split()[0]
    if verdict not in ('refuses', 'narrower', 'limit'):
        problems.append('fpc: %s is not refuses, narrower or limit' % header['fpc'])
    else:
        rc, log, _ = compile_fpc(args.fpc, args.work, case['text'])
        if verdict == 'refuses' and rc == 0:
            problems.append('fpc compiles it, yet the table says fpc refuses it')
        if verdict != 'refuses' and rc != 0:
            problems.append('fpc refuses it too, yet the table says "%s":\n%s' % (verdict, log))
    if problems:
        raise CaseFailure('\n'.join(problems))
    return 'fpc ' + verdict


def errors(args):
    cases = parse_errors(os.path.join(args.corpus, 'errors.txt'))
    return run_all(args, [(c['name'], None, c) for c in cases], lambda case: error_case(args, case[2]))


def run_all(args, cases, one):
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(one, case): case[0] for case in cases}
        results = {}
        for future in concurrent.futures.as_completed(futures):
            name = futures[future]
            try:
                results[name] = ('ok', future.result())
            except (CaseFailure, subprocess.SubprocessError, ValueError, OSError) as e:
                results[name] = ('FAIL', str(e))
                failures.append(name)
    for case in cases:
        status, detail = results[case[0]]
        if status == 'ok':
            print('ok    %s (%s)' % (case[0], detail))
        else:
            print('FAIL  %s\n      %s' % (case[0], detail.replace('\n', '\n      ')))
    print('%d cases, %d failed' % (len(cases), len(failures)))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('mode', choices=['differential', 'errors'])
    parser.add_argument('--lang-run', required=True)
    parser.add_argument('--fpc', default='/usr/bin/fpc')
    parser.add_argument('--corpus', default=HERE)
    parser.add_argument('--work', default=None)
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 4)
    parser.add_argument('--ready-steps', type=int, default=2000,
                        help='the most steps a ready program may take: well below the limit')
    args = parser.parse_args()
    if not (os.path.isfile(args.fpc) and os.access(args.fpc, os.X_OK)):
        print('Free Pascal is missing: no %s (Debian package fp-compiler, listed in '
              'scripts/debian-packages.txt)' % args.fpc)
        return 1
    if args.work is None:
        args.work = tempfile.mkdtemp(prefix='corpus-')
    os.makedirs(args.work, exist_ok=True)
    return differential(args) if args.mode == 'differential' else errors(args)


if __name__ == '__main__':
    sys.exit(main())
