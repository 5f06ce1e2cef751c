#!/usr/bin/env python3
"""Writes po/burrow.pot, the template of every text a player or a parent sees: the texts of the
scene files (assets/scenes/*.json; numbers and times are not words and stay out) and the texts
the code passes to tr(), trc(), trn() and marked() in engine/, game/ and app/, and those of the desktop entry
and the AppStream description (assets/desktop), which msgfmt translates at build time, and the
manual page's (tools/i18n/manpage.py writes one page per language), and the paragraphs of the
bundled privacy page, which the game's page view looks up as it shows them.
Run it after changing a text; `--check` only says whether the template is up to date."""
import html
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import manpage  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
STR = r'"((?:[^"\\]|\\.)*)"'
CALLS = [
    (re.compile(r'\btr\(\s*' + STR + r'\s*\)'), lambda m: (None, m.group(1), None)),
    (re.compile(r'\bmarked\(\s*' + STR + r'\s*\)'), lambda m: (None, m.group(1), None)),
    (re.compile(r'\btrc\(\s*' + STR + r'\s*,\s*' + STR + r'\s*\)'), lambda m: (m.group(1), m.group(2), None)),
    (re.compile(r'\btrn\(\s*' + STR + r'\s*,\s*' + STR + r'\s*,'), lambda m: (None, m.group(1), m.group(2))),
]


def translatable(t):
    # as the game decides: numbers, times, signs and a lone letter are not words
    return len(t) > 1 and any(c.isalpha() for c in t)


def unescape(s):
    return s.encode("latin-1", "backslashreplace").decode("unicode_escape").encode("latin-1").decode("utf-8")


def scene_texts():
    folder = os.path.join(ROOT, "assets", "scenes")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            doc = json.load(f)

        def walk(o, where):
            if isinstance(o, dict):
                if isinstance(o.get("text"), str) and "size" in o:
                    yield where, o["text"]
                for k, v in o.items():
                    if isinstance(v, dict) and isinstance(v.get("text"), str) and "size" in v and "name" in o:
                        yield from walk(v, where + "/" + o["name"])
                    elif isinstance(v, (dict, list)):
                        yield from walk(v, where + "/" + k if k not in ("symbols", "layers", "text") else where)
            elif isinstance(o, list):
                for v in o:
                    yield from walk(v, where)

        for sym, body in doc.get("symbols", {}).items():
            for where, t in walk(body, sym):
                if translatable(t):
                    yield "assets/scenes/%s:%s" % (name, where), None, t, None


def code_texts():
    for top in ("engine", "game", "app"):
        for dirpath, _, files in sorted(os.walk(os.path.join(ROOT, top))):
            for fn in sorted(files):
                if not fn.endswith((".cpp", ".hpp")):
                    continue
                path = os.path.join(dirpath, fn)
                rel = os.path.relpath(path, ROOT)
                with open(path, encoding="utf-8") as f:
                    src = f.read()
                for rx, take in CALLS:
                    for m in rx.finditer(src):
                        ctx, msgid, plural = take(m)
                        line = src.count("\n", 0, m.start()) + 1
                        yield "%s:%d" % (rel, line), ctx and unescape(ctx), unescape(msgid), plural and unescape(plural)


def desktop_texts():
    # the keys msgfmt --desktop translates; the name is the game's own and stays "Burrow"
    rel = "assets/desktop/burrow.desktop"
    with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            key, _, value = line.rstrip("\n").partition("=")
            if key in ("Name", "GenericName", "Comment", "Keywords"):
                yield "%s:%d" % (rel, n), None, value, None
    # msgfmt --xml looks the summary and each paragraph up with their spaces folded into one
    rel = "assets/desktop/invalid.burrow.Burrow.metainfo.xml"
    root = ET.parse(os.path.join(ROOT, rel)).getroot()
    for where, el in [("summary", root.find("summary"))] + [("description/p", p) for p in root.findall("description/p")]:
        yield "%s:%s" % (rel, where), None, " ".join("".join(el.itertext()).split()), None


def manpage_texts():
    rel = "assets/desktop/burrow.6"
    with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
        for ctx, text in manpage.texts(f.read().splitlines()):
            yield rel, ctx, text, None


def page_texts():
    # as the page view reads them: each heading, paragraph and list item, its spaces folded
    rel = "assets/privacy-mobile.html"
    with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
        page = f.read()
    for m in re.finditer(r"<(h[1-6]|p|li)\b[^>]*>(.*?)</\1>", page, re.S | re.I):
        text = " ".join(html.unescape(re.sub(r"<[^>]*>", "", m.group(2))).split())
        if text:
            yield "%s:%d" % (rel, page.count("\n", 0, m.start()) + 1), None, text, None


def quote(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    if "\n" in s:
        parts = s.split("\n")
        lines = [p + "\\n" for p in parts[:-1]] + ([parts[-1]] if parts[-1] else [])
        return '""\n' + "\n".join('"%s"' % l for l in lines)
    return '"%s"' % s


COMMENTS = {
    ("language", "English"): "The name of this language, in its own script (Deutsch, Français, العربية).",
    (None, "bunny;pet;children;"): "Words a desktop's search finds the game by: each one ends with a semicolon.",
}


# Each catalogue's own name, shown on the language choice (read by Translations::nameOf).
OWN_NAME = [("engine/i18n/Translations.cpp", "language", "English", None)]


def template():
    entries = {}
    order = []
    for where, ctx, msgid, plural in list(scene_texts()) + list(code_texts()) + list(desktop_texts()) + list(manpage_texts()) + list(page_texts()) + OWN_NAME:
        key = (ctx, msgid)
        if key not in entries:
            entries[key] = {"where": [], "plural": plural}
            order.append(key)
        if where not in entries[key]["where"]:
            entries[key]["where"].append(where)
    out = ['# The texts of Burrow, a virtual-pet game for young children.',
           '# Written by tools/i18n/extract.py: run it after changing a text; do not edit.',
           '# The players are about four: short, warm words, as you would say them aloud.',
           'msgid ""', 'msgstr ""',
           '"Project-Id-Version: burrow\\n"',
           '"Content-Type: text/plain; charset=UTF-8\\n"',
           '"Content-Transfer-Encoding: 8bit\\n"',
           '"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n"', '']
    for key in order:
        e = entries[key]
        ctx, msgid = key
        if key in COMMENTS:
            out.append("#. " + COMMENTS[key])
        if "{" in msgid:
            out.append("#. Keep each {name} as it is: the game puts a word or a number there.")
        for w in e["where"]:
            out.append("#: " + w)
        if ctx:
            out.append("msgctxt " + quote(ctx))
        out.append("msgid " + quote(msgid))
        if e["plural"]:
            out.append("msgid_plural " + quote(e["plural"]))
            out += ['msgstr[0] ""', 'msgstr[1] ""']
        else:
            out.append('msgstr ""')
        out.append("")
    return "\n".join(out)


def main():
    path = os.path.join(ROOT, "po", "burrow.pot")
    text = template()
    if "--check" in sys.argv:
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = ""
        if current != text:
            print("po/burrow.pot is not up to date: a visible text is missing or changed; "
                  "run tools/i18n/extract.py", file=sys.stderr)
            return 1
        return 0
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
