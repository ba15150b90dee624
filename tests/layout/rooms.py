"""The source tree's rooms keep their shape:
  - no C or C++ source file over 600 lines;
  - lptlab/capture/ includes no Qt header outside Qt Core, and its library's
    include path (what its linked libraries bring) holds no Qt Gui or Widgets;
  - a room of lptlab/ or lpt/ includes only its own headers and those of the rooms
    it stands on.
Usage: rooms.py SOURCE_DIR QTCORE_INCLUDE_DIRS CAPTURE_INCLUDE_DIRS (lists split by ';')"""
import os
import re
import subprocess
import sys

MaxLines = 600

# Each room and the rooms its files may include, its own among them.
LptlabOrder = ['capture', 'sources', 'files', 'views', 'window']
Lptlab = {room: set(LptlabOrder[:i + 1]) for i, room in enumerate(LptlabOrder)}
Lptlab[''] = set(LptlabOrder) | {''}  # main.cpp, over the window
Lpt = {
    '': {''},  # the core: the backend interface, errors, pins, register text
    'sim': {'', 'sim'},
    'parport': {'', 'parport'},
    'gpio': {'', 'gpio'},
    'vcd': {'', 'sim', 'vcd'},
    'wire': {'', 'sim', 'parport', 'gpio', 'wire'},
    'select': {'', 'sim', 'parport', 'gpio', 'wire', 'select'},
}
Lptweb = {'model': {'model'}, 'server': {'model', 'server'}, 'page': {'page'}, 'man': set(), '': {'', 'model', 'server'}}
Layers = {'lptlab': Lptlab, 'lpt': Lpt, 'lptweb': Lptweb}

Include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def sources(top):
    listed = subprocess.run(['git', '-C', top, 'ls-files', '-co', '--exclude-standard'],
                            capture_output=True, text=True)
    if listed.returncode == 0:
        names = listed.stdout.split()
    else:  # a copy of the tree without git
        names = [os.path.relpath(os.path.join(d, f), top) for d, _, fs in os.walk(top) for f in fs]
    return sorted(n for n in names if n.endswith(('.c', '.cpp', '.h')) and not n.startswith('build')
                  and os.path.isfile(os.path.join(top, n)))


def room_of(layer, path):
    """The room of a file under LAYER/ (a sub-folder, or '' for the layer's own folder)."""
    rest = os.path.relpath(path, layer).split(os.sep)
    return rest[0] if len(rest) > 1 else ''


def main():
    top, qtcore, capture_includes = sys.argv[1], sys.argv[2].split(';'), sys.argv[3].split(';')
    faults = []
    files = sources(top)
    if not any(f.startswith('lptlab/capture/') for f in files):
        faults.append('no sources found under lptlab/capture/ in ' + top)

    texts = {}
    for f in files:
        with open(os.path.join(top, f), encoding='utf-8', errors='replace') as src:
            texts[f] = src.read()
        lines = texts[f].count('\n')
        if lines > MaxLines:
            faults.append(f'{f}: {lines} lines, over {MaxLines}: split it along its seams')

    for f in files:
        layer = f.split('/')[0]
        if layer not in Layers:
            continue
        rooms = Layers[layer]
        mine = room_of(layer, f)
        if mine not in rooms:
            faults.append(f'{f}: {layer}/{mine}/ is not a room this check knows; add it to tests/layout/rooms.py')
            continue
        for kind, name in Include.findall(texts[f]):
            if kind == '<':
                if f.startswith('lptweb/model/') and name.startswith('Q'):
                    faults.append(f'{f}: includes <{name}>: lptweb/model/ stays without Qt')
                if f.startswith('lptlab/capture/') and name.startswith('Q'):
                    module, _, header = name.rpartition('/')
                    in_core = any(os.path.exists(os.path.join(d, header)) for d in qtcore if d)
                    if (module and module != 'QtCore') or not in_core:
                        faults.append(f'{f}: includes <{name}>, which is not Qt Core: the models stay off Qt Gui and Widgets')
                continue
            here = os.path.join(os.path.dirname(f), name)
            if os.path.exists(os.path.join(top, here)):
                target = os.path.normpath(here)
            elif os.path.exists(os.path.join(top, layer, name)):
                target = os.path.join(layer, name)
            else:
                continue  # another folder's header (platform/, toolkit/, generated)
            theirs = room_of(layer, target)
            if theirs not in rooms[mine]:
                where = f'{layer}/{theirs}/' if theirs else f'{layer}/'
                faults.append(f'{f}: includes "{name}" from {where}, which {layer}/{mine or "."}/ may not use '
                              f'(it uses {", ".join(sorted(r or "the core" for r in rooms[mine]))})')

    for d in capture_includes:
        if re.search(r'Qt(Gui|Widgets)', d):
            faults.append(f'lptlab_capture is built with {d} on its include path: a library it links brings Qt Gui or Widgets')

    for fault in faults:
        print('FAIL: ' + fault)
    print(f'{len(files)} source files looked at, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
