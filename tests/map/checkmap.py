#!/usr/bin/env python3
"""Keeps the map true: ARCHITECTURE.md and the folder READMEs against the tree.

  checkmap.py ROOT                  checks the tree at ROOT, exit 1 naming each fault
  checkmap.py --expect TEXT ROOT    passes only when the check fails saying TEXT
                                    (the fixtures of the faults it must find)

What it checks:
  - every backticked path (also one beginning with "." and holding a "/") and
    every relative link of the map and of every README.md of the tree exists;
    a link's #anchor names a heading of the page it leads to; a pattern with *
    matches a file;
  - each "| library | folder | ... | links |" table row names a library of
    src/**/CMakeLists.txt, in that folder, and its links column names exactly
    the LINKS of its mirvalt_library(...) call;
  - the map's table lists every library;
  - every library of src/ that a library links is included by one of the
    linking library's files (a link with no include behind it is a false
    statement of the CMake files, and of the map that copies them);
  - each name of code said to be in a file, "`Name` (`file`" or
    "(`Name`, `file`", is defined or declared in that file: a class or
    function, "Class::Member" with its class's prefix, a setting of a .def.

The links column names a library by its folder's short name: "core" for
src/core, "settings", "db", "net", "xml" for src/core/<name>, "core ui" for
src/core/ui, "marking" for src/crpt, "list view" for src/ui/listview, any other
folder by its path with spaces for slashes ("EGAIS workplace ui", case not
minded); "X (+ui)" is X and X ui; other words in parentheses are remarks. A
package goes by the name in PACKAGES.
"""
import glob
import os
import re
import sys

PACKAGES = {
    'qtcore': 'Qt6::Core', 'qtgui': 'Qt6::Gui', 'qtqml': 'Qt6::Qml', 'qtwidgets': 'Qt6::Widgets',
    'qtnetwork': 'Qt6::Network', 'qtprintsupport': 'Qt6::PrintSupport',
    'spdlog': 'spdlog::spdlog', 'fmt': 'fmt::fmt', 'sqlite': 'PkgConfig::SQLITE3', 'libpq': 'PkgConfig::PQ',
    'libsodium': 'PkgConfig::SODIUM', 'zlib': 'PkgConfig::ZLIB', 'libcurl': 'PkgConfig::CURL',
    'json': 'nlohmann_json::nlohmann_json', 'nlohmann_json': 'nlohmann_json::nlohmann_json',
    'libxml2': 'PkgConfig::XML2', 'libzip': 'PkgConfig::LIBZIP', 'zint': 'Zint::Zint',
    'libqrencode': 'PkgConfig::QRENCODE', 'libcrypto': 'OpenSSL::Crypto', 'openssl libcrypto': 'OpenSSL::Crypto',
    'libdl': '${CMAKE_DL_LIBS}',
}

FILE_EXTENSIONS = ('.cpp', '.h', '.hpp', '.def', '.md', '.cmake', '.sh', '.txt', '.html', '.qss', '.py',
                   '.fr3', '.supp', '.xsd', '.xml', '.json', '.csv', '.ini')


def short_name(folder):
    special = {'core': 'core', 'core/ui': 'core ui', 'crpt': 'marking', 'crpt/ui': 'marking ui',
               'ui/listview': 'list view'}
    if folder in special:
        return special[folder]
    if folder.startswith('core/'):
        folder = folder[len('core/'):]
    return folder.replace('/', ' ')


def strip_comments(text):
    return '\n'.join(line.split('#', 1)[0] for line in text.splitlines())


def read_libraries(root):
    """{name: (folder, [links], cmakelists)} and {executable: folder}."""
    libraries, executables = {}, {}
    src = os.path.join(root, 'src')
    for path in sorted(glob.glob(os.path.join(src, '**', 'CMakeLists.txt'), recursive=True)):
        folder = os.path.relpath(os.path.dirname(path), src).replace(os.sep, '/')
        text = strip_comments(open(path, encoding='utf-8').read())
        for m in re.finditer(r'\bmirvalt_library\(\s*([\w]+)([^)]*)\)', text):
            words = m.group(2).split()
            links = words[words.index('LINKS') + 1:] if 'LINKS' in words else []
            libraries[m.group(1)] = (folder, links, os.path.relpath(path, root))
        for m in re.finditer(r'\badd_executable\(\s*([\w]+)', text):
            executables[m.group(1)] = folder
    return libraries, executables


def skipped_folder(name):
    # Build folders, the repository itself and the map test's own fixtures,
    # whose READMEs hold their false statements on purpose.
    return name.startswith(('build', '.')) or name in ('node_modules', 'fixtures')


def documents(root):
    docs = [os.path.join(root, 'ARCHITECTURE.md')]
    for base, folders, files in os.walk(root):
        folders[:] = sorted(f for f in folders if not skipped_folder(f))
        if 'README.md' in files:
            docs.append(os.path.join(base, 'README.md'))
    return docs


def slug(heading):
    # The anchor a heading gets: lower case, punctuation dropped, spaces as "-".
    text = re.sub(r'`|\*|_', '', heading.strip().lower())
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def anchors(path):
    text = without_code_blocks(open(path, encoding='utf-8').read())
    return {slug(m.group(1)) for m in re.finditer(r'^#+\s+(.*?)\s*#*$', text, flags=re.M)}


def without_code_blocks(text):
    # Fenced blocks hold commands and sample output, not the map's paths; keep
    # the line count so the faults name the right line.
    return re.sub(r'```.*?```', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)


def path_exists(root, docdir, path):
    candidates = [os.path.join(root, path), os.path.join(docdir, path), os.path.join(root, 'src', path)]
    if '*' in path:
        if '/' not in path:   # "every `*.def`": somewhere below
            candidates += [os.path.join(base, '**', path) for base in (docdir, os.path.join(root, 'src'),
                                                                      os.path.join(root, 'tests'))]
        return any(glob.glob(c, recursive=True) for c in candidates)
    return any(os.path.exists(c) for c in candidates)


def looks_like_path(root, docdir, token):
    if ' ' in token or '<' in token or '>' in token or token.startswith(('~', '-', 'build')):
        return False
    if token.startswith('.'):
        # ".ci/run", "../fuzz": a path; ".ini", "...", a suffix or an ellipsis
        return '/' in token
    if '::' in token or token.startswith(('http:', 'https:')):
        return False
    if token.endswith(FILE_EXTENSIONS):
        return True
    if '/' not in token:
        return False
    # A folder: its first part is a folder of the tree (so "KASSA/LastVersion",
    # a settings key, is none).
    first = token.split('/', 1)[0]
    return any(os.path.isdir(os.path.join(base, first)) for base in (root, docdir, os.path.join(root, 'src')))


def check_paths(root, doc, text, faults):
    docdir = os.path.dirname(doc)
    rel = os.path.relpath(doc, root)
    for number, line in enumerate(text.splitlines(), 1):
        for m in re.finditer(r'`([^`]+)`', line):
            token = m.group(1)
            if not looks_like_path(root, docdir, token):
                continue
            path = re.sub(r':\d+(-\d+)?(,\d+)*$', '', token)
            if path.rstrip('/') == 'ui':
                continue   # "a folder's ui/", no folder in particular
            if not path_exists(root, docdir, path):
                faults.append('%s:%d: `%s` does not exist' % (rel, number, token))
        for m in re.finditer(r'\]\(([^)\s]+)\)', line):
            target, _, anchor = m.group(1).partition('#')
            if re.match(r'^[a-z]+:', target):
                continue
            path = os.path.join(docdir, target) if target else doc
            if not os.path.exists(path):
                faults.append('%s:%d: the link to %s leads nowhere' % (rel, number, m.group(1)))
            elif anchor and path.endswith('.md') and anchor not in anchors(path):
                faults.append('%s:%d: the link to %s names no heading of %s' % (rel, number, m.group(1),
                                                                                os.path.relpath(path, root)))


IDENTIFIER = re.compile(r'^~?[A-Za-z_]\w*(::~?[A-Za-z_]\w*)*(\([^()]*\))?$')
NAMED_IN_FILE = [re.compile(r'`([^`]+)`\s+\(`([^`]+)`'), re.compile(r'\(`([^`]+)`,\s*`([^`]+)`')]


def code_of(path):
    # Comments are no definitions.
    text = open(path, encoding='utf-8', errors='replace').read()
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


def defines(text, name):
    """Whether the code defines or declares name ("Class::Member" or a bare name)."""
    parts = name.split('::')
    last = re.escape(parts[-1])
    if len(parts) > 1:
        owner = re.escape(parts[-2])
        if re.search(r'\b%s::%s\b' % (owner, last), text):
            return True
        # A member declared inside its class in a header.
        return bool(re.search(r'\b(class|struct|namespace)\s+(\w+\s+)?%s\b' % owner, text) and
                    re.search(r'\b%s\s*[({=;]' % last, text))
    if re.search(r'\b(class|struct|enum(\s+class)?|union|using|namespace|#\s*define)\s+%s\b' % last, text):
        return True
    if re.search(r'\b%s::' % last, text):          # a class whose members the file defines
        return True
    if re.search(r'\w::%s\s*\(' % last, text):      # a member the file defines
        return True
    if re.search(r'\bMV_\w+\([^)]*\b%s\b' % last, text):  # a setting of a catalogue
        return True
    for m in re.finditer(r'^(.*?)\b%s\s*\(' % last, text, flags=re.M):
        before = m.group(1)
        # A declaration or definition: at the start of a line or after a type,
        # not a call inside an expression or a statement.
        # After an operator it is an expression ("a = F(", "G(F(", "x && F("),
        # after a type a declaration ("T &F(", "std::unique_ptr<T> F(").
        if re.search(r'([=(,!?+/%^~]|[^:]:|->|&&|\|\||[^\w\s>*&])\s*$', before):
            continue
        if re.search(r'\b(return|if|while|for|switch|emit|throw|case|else|do)\b', before):
            continue
        if re.search(r'(\.|->)\s*$', before):
            continue
        if before.strip() == '' and not re.search(r'^%s\s*\([^;]*\)\s*(const\s*)?[{:]' % last,
                                                   text[m.start(0):m.start(0) + 400].lstrip(), flags=re.S):
            # At the start of a line it is a definition only when a body follows.
            continue
        return True
    # A variable, member or lambda.
    return bool(re.search(r'\b%s\s*(=(?!=)|\{|;|\[)' % last, text) and
                re.search(r'\w[\w:<>,*& ]*\s[*&]?%s\s*(=(?!=)|\{|;|\[)' % last, text))


def check_names_in_files(root, doc, text, faults):
    docdir = os.path.dirname(doc)
    rel = os.path.relpath(doc, root)
    for number, line in enumerate(text.splitlines(), 1):
        for pattern in NAMED_IN_FILE:
            for m in pattern.finditer(line):
                name, path = m.group(1), re.sub(r':\d+(-\d+)?(,\d+)*$', '', m.group(2))
                if not IDENTIFIER.match(name) or looks_like_path(root, docdir, name):
                    continue
                if not path.endswith(('.cpp', '.h', '.def')) or '*' in path:
                    continue
                found = [c for c in (os.path.join(root, path), os.path.join(docdir, path), os.path.join(root, 'src', path))
                         if os.path.isfile(c)]
                if not found:
                    continue   # check_paths names a missing file
                bare = re.sub(r'\(.*\)$', '', name)
                if not any(defines(code_of(f), bare) for f in found):
                    faults.append('%s:%d: `%s` is not defined in `%s`' % (rel, number, name, m.group(2)))


def cells(line):
    return [c.strip() for c in line.strip().strip('|').split('|')]


def link_names(cell):
    """The targets a links cell names, or None for a reference ("see ...")."""
    if cell.lower().startswith('see '):
        return None
    cell = re.sub(r'\(\+ui\)', '+ui', cell)
    cell = re.sub(r'\([^()]*\)', '', cell)
    names = []
    for part in cell.split(','):
        part = ' '.join(part.split())
        if not part:
            continue
        if part.endswith(' +ui'):
            base = part[:-len(' +ui')]
            names += [base, base + ' ui']
        else:
            names.append(part)
    return names


def check_tables(root, doc, text, libraries, executables, faults, is_map):
    rel = os.path.relpath(doc, root)
    by_short = {short_name(folder).lower(): name for name, (folder, _, _) in libraries.items()}
    listed = set()
    lines = text.splitlines()
    for start, header in enumerate(lines):
        if not header.startswith('|'):
            continue
        columns = [c.lower() for c in cells(header)]
        if 'library' not in columns or 'links' not in columns or 'folder' not in columns:
            continue
        lib_col, folder_col, links_col = columns.index('library'), columns.index('folder'), columns.index('links')
        for number in range(start + 2, len(lines)):
            line = lines[number]
            if not line.startswith('|'):
                break
            row = cells(line)
            where = '%s:%d' % (rel, number + 1)
            m = re.match(r'^`([\w]+)`$', row[lib_col])
            if not m:
                faults.append('%s: the library cell "%s" is no `name`' % (where, row[lib_col]))
                continue
            name = m.group(1)
            folder_cell = row[folder_col]
            folder_match = re.search(r'`(src/[^`]+)`|\[(src/[^\]]+)\]', folder_cell)
            stated = (folder_match.group(1) or folder_match.group(2)).rstrip('/') if folder_match else None
            if name in executables:
                listed.add(name)
                if stated != 'src/' + executables[name]:
                    faults.append('%s: %s is built in src/%s, the row says %s' % (where, name, executables[name],
                                                                                 stated))
                continue
            if name not in libraries:
                faults.append('%s: %s is no mirvalt_library of src/**/CMakeLists.txt' % (where, name))
                continue
            listed.add(name)
            folder, links, cmakelists = libraries[name]
            if stated != 'src/' + folder:
                faults.append('%s: %s is the library of src/%s, the row says %s' % (where, name, folder, stated))
            names = link_names(row[links_col])
            if names is None:
                continue
            stated_links = set()
            for short in names:
                key = short.lower()
                if key in by_short:
                    stated_links.add(by_short[key])
                elif key in PACKAGES:
                    stated_links.add(PACKAGES[key])
                else:
                    faults.append('%s: "%s" in the links of %s names no library or package' % (where, short, name))
            actual = set(links)
            for dep in sorted(actual - stated_links):
                faults.append('%s: %s links %s (%s), which the row does not name' % (where, name, dep, cmakelists))
            for dep in sorted(stated_links - actual):
                faults.append('%s: the row names %s, which %s does not link (%s)' % (where, dep, name, cmakelists))
    if is_map:
        for name in sorted(set(libraries) - listed):
            faults.append('%s: the table leaves out %s (%s)' % (rel, name, libraries[name][2]))


def library_files(root, folder, libraries):
    """The sources of a library: its folder's files, less the folders of other libraries."""
    src = os.path.join(root, 'src')
    others = {f for f, _, _ in libraries.values() if f != folder}
    found = []
    for base, folders, files in os.walk(os.path.join(src, folder)):
        here = os.path.relpath(base, src).replace(os.sep, '/')
        folders[:] = [f for f in folders if (here + '/' + f) not in others]
        found += [os.path.join(base, f) for f in files if f.endswith(('.cpp', '.h'))]
    return found


def check_links_used(root, libraries, faults):
    by_folder = {folder: name for name, (folder, _, _) in libraries.items()}
    for name, (folder, links, cmakelists) in sorted(libraries.items()):
        included = set()
        for path in library_files(root, folder, libraries):
            for m in re.finditer(r'^\s*#\s*include\s+"([^"]+)"', open(path, encoding='utf-8').read(), flags=re.M):
                parts = m.group(1).split('/')[:-1]
                # The deepest library folder the header lies in.
                for k in range(len(parts), 0, -1):
                    owner = by_folder.get('/'.join(parts[:k]))
                    if owner:
                        included.add(owner)
                        break
        for dep in links:
            if dep in libraries and dep not in included:
                faults.append('%s links %s (%s), but no file of src/%s includes a header of it' % (
                    name, dep, cmakelists, folder))


def check(root):
    libraries, executables = read_libraries(root)
    faults = []
    check_links_used(root, libraries, faults)
    for doc in documents(root):
        if not os.path.exists(doc):
            faults.append('%s is missing' % os.path.relpath(doc, root))
            continue
        text = without_code_blocks(open(doc, encoding='utf-8').read())
        check_paths(root, doc, text, faults)
        check_names_in_files(root, doc, text, faults)
        check_tables(root, doc, text, libraries, executables, faults,
                     os.path.basename(doc) == 'ARCHITECTURE.md')
    return faults


def main(argv):
    expect = None
    if len(argv) >= 2 and argv[0] == '--expect':
        expect, argv = argv[1], argv[2:]
    if len(argv) != 1:
        print(__doc__)
        return 2
    faults = check(os.path.abspath(argv[0]))
    report = '\n'.join(faults)
    if expect is None:
        if faults:
            print(report)
            print('%d statement(s) of the map are false; correct the map or the code.' % len(faults))
            return 1
        return 0
    if expect in report:
        return 0
    print('expected a fault saying: %s\ngot:\n%s' % (expect, report or '(no fault)'))
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
