#!/usr/bin/env python3
"""Every relative link and picture in README.md and docs/**/*.md names a file that exists,
a link to #anchor names a heading of the page it points to, and a page shows the screenshots
of its own language: a Russian page (NAME.ru.md) screenshots/PICTURE.ru.png, any other page
screenshots/PICTURE.png.

    links.py SOURCE_DIR

Headings become anchors by the code host's rule: lower case, everything but letters, digits,
spaces, '-' and '_' dropped, spaces to '-', and a heading met again numbered -1, -2, ...
"""
import os
import re
import sys
import unicodedata

FENCE = re.compile(r"^\s*(```|~~~)")
LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HTML_REF = re.compile(r"<(?:img|a)\b[^>]*?\b(?:src|href)=\"([^\"]+)\"", re.I)
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
EXPLICIT_ANCHOR = re.compile(r"<a\s+(?:name|id)=\"([^\"]+)\"", re.I)


def outside_fences(text):
    """The lines outside fenced code blocks, with their numbers."""
    inside = None
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            # A block opened with four backticks closes only with four or more.
            ticks = re.match(r"^\s*(`{3,}|~{3,})", line).group(1)
            if inside is None:
                inside = ticks
            elif ticks.startswith(inside):
                inside = None
            continue
        if inside is None:
            yield number, line


def prose_lines(text):
    """The lines outside fenced code blocks, with their numbers; inline code blanked."""
    for number, line in outside_fences(text):
        yield number, re.sub(r"`[^`]*`", lambda m: " " * len(m.group(0)), line)


def slug(heading):
    text = re.sub(r"`", "", heading)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)  # a link in a heading: its text
    text = re.sub(r"<[^>]+>", "", text).strip().lower()
    kept = []
    for ch in text:
        cat = unicodedata.category(ch)
        if ch in "-_" or ch == " " or cat[0] in "LN" or cat == "Mn":
            kept.append(ch)
    return "".join(kept).replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        seen = {}
        found = set()
        for _, line in outside_fences(text):
            m = HEADING.match(line)
            if m:
                base = slug(m.group(2))
                n = seen.get(base, 0)
                seen[base] = n + 1
                found.add(base if n == 0 else f"{base}-{n}")
            found.update(EXPLICIT_ANCHOR.findall(line))
        cache[path] = found
    return cache[path]


def pages(source):
    yield os.path.join(source, "README.md")
    for folder, dirs, files in os.walk(os.path.join(source, "docs")):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(".md"):
                yield os.path.join(folder, name)


def main():
    source = os.path.abspath(sys.argv[1])
    failures = checked = 0
    for page in pages(source):
        with open(page, encoding="utf-8") as f:
            text = f.read()
        shown = os.path.relpath(page, source)
        for number, line in prose_lines(text):
            for target in LINK.findall(line) + HTML_REF.findall(line):
                if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):
                    continue  # https:, mailto: ...: not ours to check here
                checked += 1
                path, _, anchor = target.partition("#")
                where = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
                problem = None
                if not os.path.abspath(where).startswith(source + os.sep):
                    problem = "points outside the source tree"
                elif not os.path.exists(where):
                    problem = f"{os.path.relpath(where, source)} does not exist"
                elif anchor:
                    if os.path.isdir(where) or not where.endswith(".md"):
                        problem = f"an anchor on {os.path.relpath(where, source)}, which is not a page"
                    elif anchor not in anchors(where):
                        problem = f"{os.path.relpath(where, source)} has no heading for #{anchor}"
                elif "screenshots/" in path and path.endswith(".png"):
                    russian_page = page.endswith(".ru.md")
                    if russian_page != path.endswith(".ru.png"):
                        problem = ("a Russian page shows a picture that is not the Russian one (.ru.png)"
                                   if russian_page else "shows the Russian picture on a page that is not Russian")
                if problem:
                    failures += 1
                    print(f"FAIL: {shown}:{number}: ({target}): {problem}")
    print(f"{checked} relative links checked, {failures} broken")
    if checked == 0:
        print("FAIL: no link found: the pages were not read")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
