#!/usr/bin/env python3
"""The manual page in one language: assets/desktop/burrow.6 with its headings, its one-line
description and each paragraph of plain text looked up in a compiled catalogue.
  tools/i18n/manpage.py CATALOGUE.mo burrow.6 OUT
extract.py takes the same texts into the template through texts()."""
import gettext
import sys

CONTEXT = "man page"


def unescape(roff):
    return roff.replace("\\-", "-").replace("\\e", "\\").replace("\\&", "")


def escape(text):
    out = text.replace("\\", "\\e").replace("-", "\\-")
    # troff breaks lines only at spaces: Chinese may break after its commas and stops
    for mark in "，、；：。":
        out = out.replace(mark, mark + "\\:")
    return "\\&" + out if out[:1] in (".", "'") else out


def pieces(lines):
    """The page as (kind, text, lines): kind is "heading", "name", "text" (a paragraph, joined) or
    "roff" (a request line kept as it is)."""
    para = []
    out = []

    def close():
        if para:
            out.append(("text", " ".join(unescape(l) for l in para), list(para)))
            para.clear()

    for i, line in enumerate(lines):
        if line.startswith(".SH "):
            close()
            out.append(("heading", line[4:], [line]))
        elif line.startswith((".", "'")):
            close()
            out.append(("roff", None, [line]))
        elif i > 0 and lines[i - 1] == ".SH NAME" and " \\- " in line:
            out.append(("name", unescape(line.split(" \\- ", 1)[1]), [line]))
        else:
            para.append(line)
    close()
    return out


def texts(lines):
    """(context, text) of each text to translate, in order."""
    for kind, text, _ in pieces(lines):
        if kind == "heading":
            yield CONTEXT, text
        elif kind in ("name", "text"):
            yield None, text


def translate(lines, catalogue):
    out = []
    for kind, text, original in pieces(lines):
        if kind == "heading":
            out.append(".SH " + catalogue.pgettext(CONTEXT, text).upper())
        elif kind == "name":
            out.append(original[0].split(" \\- ", 1)[0] + " \\- " + escape(catalogue.gettext(text)))
        elif kind == "text":
            said = catalogue.gettext(text)
            out += original if said == text else [escape(said)]
        else:
            out += original
    return out


def main():
    mo, page, target = sys.argv[1:4]
    with open(mo, "rb") as f:
        catalogue = gettext.GNUTranslations(f)
    with open(page, encoding="utf-8") as f:
        lines = f.read().splitlines()
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(translate(lines, catalogue)) + "\n")


if __name__ == "__main__":
    main()
