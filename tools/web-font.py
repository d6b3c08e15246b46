#!/usr/bin/python3
"""Cuts the game's font down to what it can draw: Latin with Latin-1 and Latin Extended-A (the
letters of Spanish, Portuguese, German, French, Italian, Polish and Turkish: ą ę ł ś ż, ğ ı İ ş,
œ, ...), Cyrillic, common punctuation, and any other character that appears in the game's
sources. The full DejaVu Sans Bold is 700 KB; the
cut is a small part of the download.  Usage: web-font.py SRC_FONT SOURCES_DIR OUT_FONT"""
import pathlib
import sys

from fontTools import subset

RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F), (0x400, 0x45F), (0x2010, 0x2027), (0x2030, 0x203A),
          (0x20AC, 0x20AC)]


# Every letter each of the game's languages writes beyond ASCII, capitals included.
LETTERS = {
    "es": "áéíóúüñÁÉÍÓÚÜÑ¿¡",
    "pt-BR": "áâãàçéêíóôõúÁÂÃÀÇÉÊÍÓÔÕÚ",
    "de": "äöüßÄÖÜ„“",
    "fr": "àâæçéèêëîïôœùûüÿÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ«»",
    "it": "àèéìíîòóùúÀÈÉÌÍÎÒÓÙÚ",
    "pl": "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ",
    "tr": "çğıöşüÇĞİÖŞÜ",
    "ru": "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
}


def covers(path):
    from fontTools.ttLib import TTFont

    cmap = TTFont(path).getBestCmap()
    missing = {lang: "".join(c for c in letters if ord(c) not in cmap) for lang, letters in LETTERS.items()}
    missing = {lang: m for lang, m in missing.items() if m}
    if missing:
        sys.exit(f"web-font: {path} lacks " + "; ".join(f"{lang}: {m}" for lang, m in missing.items()))
    print(f"web-font: {path} has every letter of {', '.join(LETTERS)}")


def source_chars(folder):
    found = set()
    for path in pathlib.Path(folder).rglob("*"):
        if path.suffix in (".h", ".cpp"):
            found.update(ord(c) for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return found


def main():
    if sys.argv[1] == "--covers":
        return covers(sys.argv[2])
    src, sources, out = sys.argv[1:4]
    codes = set(source_chars(sources))
    for lo, hi in RANGES:
        codes.update(range(lo, hi + 1))
    options = subset.Options()
    options.layout_features = ["kern", "liga"]
    options.hinting = True
    options.name_IDs = ["*"]  # keeps the copyright and licence notice
    options.notdef_outline = True
    font = subset.load_font(src, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(codes))
    sub.subset(font)
    subset.save_font(font, out, options)


if __name__ == "__main__":
    main()
