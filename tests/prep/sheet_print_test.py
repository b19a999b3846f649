"""The cue sheet printed by a real browser: kestrova-prep sheet on the fixtures, on a hostile file
and on a file of 8,191 cues, each page printed to PDF by headless chromium and read back with
pdftotext. Every row's label and lines are on the paper in order, each row on one page, and the
8,191 rows fill the pages they should. The first page of each is kept as a PNG in the output
folder, for a person to look at.

usage: sheet_print_test.py KESTROVA_PREP FIXTURES_DIR OUT_DIR
"""

import html.parser
import math
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

PREP, FIXTURES, OUT = (pathlib.Path(argument) for argument in sys.argv[1:4])

# On Letter, chromium's paper: the 249.4 mm between the margins hold the heading and 22 rows of
# two lines.
ROWS_A_PAGE = 22
MANY_CUES = 8191

HOSTILE = (b"{25}{50}<script>alert(1)</script>|</td></tr><img src=x onerror=alert(2)>\n"
           b"{60}{90}a & \"b\" 'c' \x01\x1b[2J <style>*{display:none}</style>\n")


def srt_time(ms):
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def many_cues():
    cues = []
    for i in range(MANY_CUES):
        start = 10000 * i
        cues.append("%d\n%s --> %s\nCue %d, its first line\nand its second line\n"
                    % (i + 1, srt_time(start), srt_time(start + 4000), i + 1))
    return "\n".join(cues).encode()


class Rows(html.parser.HTMLParser):
    """The rows of a sheet: label, the two lines and the mark, as the page holds them."""

    def __init__(self):
        super().__init__()
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        classes = dict(attrs).get("class")
        if tag == "tr" and self.cell is None:
            self.row = {"lines": []}
        if tag == "td":
            self.cell = classes
            if classes == "number":
                self.rows.append(self.row)
        if tag == "div" and self.cell == "text":
            self.row["lines"].append("")

    def handle_endtag(self, tag):
        if tag == "td":
            self.cell = None

    def handle_data(self, data):
        if self.cell == "start":
            self.row["label"] = data
        elif self.cell == "text":
            self.row["lines"][-1] += data
        elif self.cell == "mark":
            self.row["mark"] = data


def squeezed(text):
    return re.sub(r"\s+", " ", text).strip()


class PrintedSheet(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="kestrova-sheet-"))
        OUT.mkdir(parents=True, exist_ok=True)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def printed(self, name, source):
        """The sheet of `source` written as `name`, its rows, and the text of each printed page."""
        subtitle = self.folder / name
        subtitle.write_bytes(source)
        result = subprocess.run([str(PREP), "sheet", str(subtitle)], capture_output=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        page = pathlib.Path(str(subtitle) + ".sheet.html")
        rows = Rows()
        rows.feed(page.read_text(encoding="utf-8"))
        pdf = self.folder / (name + ".pdf")
        subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu",
                        "--user-data-dir=" + str(self.folder / "profile"), "--no-pdf-header-footer",
                        "--print-to-pdf=" + str(pdf), page.as_uri()],
                       check=True, capture_output=True, timeout=240)
        subprocess.run(["pdftoppm", "-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", str(pdf),
                        str(OUT / (name + ".page-1"))], check=True, timeout=60)
        text = subprocess.run(["pdftotext", str(pdf), "-"], check=True, capture_output=True,
                              timeout=120).stdout.decode()
        pages = [squeezed(page) for page in text.split("\f")]
        if pages and not pages[-1]:
            pages.pop()
        return rows.rows, pages

    def assert_rows_on_paper(self, rows, pages):
        """Each row's label, lines and mark on one page, one after another, the rows in order."""
        self.assertTrue(rows)
        page, at = 0, 0
        for number, row in enumerate(rows, 1):
            parts = [row["label"]] + [squeezed(line) for line in row["lines"] if line.strip()]
            parts += [row["mark"]] if row.get("mark") else []
            while page < len(pages) and pages[page].find(parts[0], at) < 0:
                page, at = page + 1, 0
            self.assertLess(page, len(pages), "row %d (%s) is not on the paper" % (number, parts))
            for part in parts:
                found = pages[page].find(part, at)
                self.assertGreaterEqual(found, 0, "row %d: %r is not on page %d with its label"
                                        % (number, part, page + 1))
                at = found + len(part)

    def test_fixtures_print_every_row_in_order(self):
        for fixture in ("episode-overlaps.srt", "film-23976.sub", "three-at-once.srt"):
            with self.subTest(fixture=fixture):
                rows, pages = self.printed(fixture, (FIXTURES / fixture).read_bytes())
                self.assert_rows_on_paper(rows, pages)

    def test_hostile_text_prints_as_text(self):
        rows, pages = self.printed("hostile<b>.sub", HOSTILE)
        self.assert_rows_on_paper(rows, pages)
        paper = " ".join(pages)
        for shown in ("hostile<b>.sub", "<script>alert(1)</script>",
                      "</td></tr><img src=x onerror=alert(2)>", "<style>*{display:none}</style>"):
            self.assertIn(shown, paper)

    def test_many_cues_fill_their_pages(self):
        rows, pages = self.printed("many.srt", many_cues())
        self.assertEqual(len(rows), MANY_CUES)
        self.assertEqual(len(pages), math.ceil(MANY_CUES / ROWS_A_PAGE))
        self.assert_rows_on_paper(rows, pages)
        for number, page in enumerate(pages, 1):
            self.assertIn("page %d of %d" % (number, len(pages)), page)
            self.assertIn("many.srt", page)
            self.assertIn("Entry Start Seconds Text", page)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
