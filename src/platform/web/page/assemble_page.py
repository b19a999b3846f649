#!/usr/bin/env python3
"""Puts kestrova.html together: the page's template with its style and script, both programs'
modules with their WebAssembly, and the faces with their licence, all inside the one file.

    assemble_page.py --output kestrova.html --template kestrova.html --script page.js
        --style page.css --reader kestrova.js --prep kestrova-prep.js --licence copyright
        --version 1.0.0 FACE.ttf...

A face's family, weight and slant come from its file name (LiberationSans-Bold.ttf).
"""

import argparse
import base64
import html
import json
import os
import re

FACE_NAME = re.compile(r"^Liberation(Mono|Sans|Serif)-(Regular|Bold|Italic|BoldItalic)\.ttf$")


def read_text(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def encoded(path):
    with open(path, "rb") as file:
        return base64.b64encode(file.read()).decode("ascii")


def face_entry(path):
    match = FACE_NAME.match(os.path.basename(path))
    if not match:
        raise SystemExit("assemble_page.py: no face name in " + path)
    family, style = match.groups()
    return {"family": "Liberation " + family, "weight": 700 if "Bold" in style else 400,
            "italic": "Italic" in style, "data": encoded(path)}


def inline_script(text):
    # Inside <script> only "</script" would end the element early.
    return re.sub(r"</(script)", r"<\\/\1", text, flags=re.IGNORECASE)


def main():
    parser = argparse.ArgumentParser()
    for option in ("output", "template", "script", "style", "reader", "prep", "licence",
                   "version"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("faces", nargs="+")
    arguments = parser.parse_args()
    wasm = lambda script: os.path.splitext(script)[0] + ".wasm"
    parts = {
        "STYLE": read_text(arguments.style),
        "VERSION": html.escape(arguments.version),
        "LICENCE": html.escape(read_text(arguments.licence)),
        "FACES": inline_script(json.dumps([face_entry(path) for path in arguments.faces])),
        "READER_WASM": encoded(wasm(arguments.reader)),
        "PREP_WASM": encoded(wasm(arguments.prep)),
        "READER_SCRIPT": inline_script(read_text(arguments.reader)),
        "PREP_SCRIPT": inline_script(read_text(arguments.prep)),
        "PAGE_SCRIPT": inline_script(read_text(arguments.script)),
    }
    page = re.sub(r"@([A-Z_]+)@", lambda match: parts[match.group(1)], read_text(arguments.template))
    partial = arguments.output + ".part"
    with open(partial, "w", encoding="utf-8") as file:
        file.write(page)
    os.replace(partial, arguments.output)


if __name__ == "__main__":
    main()
