#!/usr/bin/env python3
"""Writes every text of the corpus's table of texts to refuse (tests/corpus/errors.txt) into a
folder, one file each, read by the corpus's own parser so that its shorthands mean the same.

  table_seeds.py FOLDER
"""

import os
import sys

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'corpus')
sys.path.insert(0, CORPUS)
sys.dont_write_bytecode = True

import corpus  # noqa: E402


def main():
    folder = sys.argv[1]
    cases = corpus.parse_errors(os.path.join(CORPUS, 'errors.txt'))
    for case in cases:
        with open(os.path.join(folder, 'errors_%s.pas' % case['name']), 'w',
                  encoding='utf-8', newline='') as f:
            f.write(case['text'])
    print('%d texts to refuse' % len(cases))


if __name__ == '__main__':
    main()
