#!/usr/bin/env python3
"""Every link between the project's Markdown pages resolves.

Reads README.md and every .md file under docs/, and checks each relative
link and image: the file it names exists, and where it names a heading
(page.md#heading), that page has a heading of that anchor, as the usual
Markdown renderers make anchors (lower case, blanks to "-", punctuation
dropped). Links to other sites are not followed. Fails, naming each broken
link with its page and line.

    check-links.py TOP
"""
import pathlib
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


def anchor(heading):
    text = heading.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(page):
    found = set()
    in_code = False
    for line in page.read_text(encoding="utf-8").splitlines():
        if line.startswith("```"):
            in_code = not in_code
        elif not in_code and line.startswith("#"):
            found.add(anchor(line.lstrip("#")))
    return found


def main():
    top = pathlib.Path(sys.argv[1])
    pages = [top / "README.md"] + sorted((top / "docs").rglob("*.md"))
    broken = []
    count = 0
    for page in pages:
        for number, line in enumerate(page.read_text(encoding="utf-8").splitlines(), 1):
            for target in LINK.findall(line):
                if re.match(r"[a-z]+:", target):
                    continue
                count += 1
                path, _, fragment = target.partition("#")
                resolved = (page.parent / path).resolve() if path else page
                where = f"{page.relative_to(top)}:{number}: {target}"
                if not resolved.exists():
                    broken.append(f"{where} (no such file)")
                elif fragment and fragment not in anchors(resolved):
                    broken.append(f"{where} (no such heading)")
    if broken:
        print("FAIL: links that lead nowhere:", file=sys.stderr)
        for line in broken:
            print("  " + line, file=sys.stderr)
        return 1
    print(f"PASS: {count} links in {len(pages)} pages resolve")
    return 0


if __name__ == "__main__":
    sys.exit(main())
