#!/usr/bin/env python3
"""Writes the notices and licence texts of the third-party code that a static
Qt for Windows holds, as read from Qt's source (a qt_attribution.json beside
each bundled part), into PREFIX/licenses/qt-third-party.txt.

Which parts the build holds is read from the installed Qt itself: the bundled
libraries it installed (libQt6Bundled*.a) and the features its configuration
turned on (the qt*-config.h headers). Every part that Qt's source names is
listed below with what decides it, so a newer Qt with a part not listed stops
here instead of leaving its notice out.
  windows-qt-licenses.py QT-SOURCE QT-VERSION PREFIX
"""
import glob
import json
import os
import re
import sys
import textwrap

# What holds each part in a build for 64-bit Windows, by the Id of its
# attribution: ("library", name) a bundled library installed as
# lib/lib<name>.a; ("feature", on, system) the feature `on` turned on and,
# where given, `system` (its system copy instead of the bundled one) off;
# ("always", why) code of Qt Core or Qt Gui that no option leaves out;
# ("never", why) not in this build.
PARTS = {
    "harfbuzz-ng": ("library", "Qt6BundledHarfbuzz"),
    "libpng": ("library", "Qt6BundledLibpng"),
    "pcre2": ("library", "Qt6BundledPcre2"),
    "pcre2-sljit": ("library", "Qt6BundledPcre2"),
    "zlib": ("library", "Qt6BundledZLIB"),
    "doubleconversion": ("feature", "doubleconversion", "system_doubleconversion"),
    "md4c": ("feature", "textmarkdownreader", "system_textmarkdownreader"),
    "tinycbor": ("feature", "cborstreamwriter", None),
    "easing": ("feature", "easingcurve", None),
    "icc-sRGB-color-profile": ("feature", "pdf", None),
    "aglfn": ("feature", "pdf", None),
    "freetype": ("feature", "freetype", "system_freetype"),
    "freetype-zlib": ("feature", "freetype", "system_freetype"),
    "freetype-bdf": ("feature", "freetype", "system_freetype"),
    "freetype-pcf": ("feature", "freetype", "system_freetype"),
    "libjpeg": ("feature", "jpeg", "system_jpeg"),
    "opengl-headers": ("feature", "opengl", None),
    "opengl-es2-headers": ("feature", "opengl", None),
    "psl": ("feature", "networkinterface", None),
    "libpsl": ("feature", "networkinterface", None),
    "libdbus-1-headers": ("feature", "dbus", None),
    "blake2": ("always", "QCryptographicHash"),
    "md4": ("always", "QCryptographicHash"),
    "md5": ("always", "QCryptographicHash"),
    "sha1": ("always", "QCryptographicHash"),
    "sha3_endian": ("always", "QCryptographicHash"),
    "sha3_keccak": ("always", "QCryptographicHash"),
    "rfc6234": ("always", "QCryptographicHash"),
    "siphash": ("always", "QHash"),
    "unicode-character-database": ("always", "QChar, QString"),
    "unicode-cldr": ("always", "QLocale, QTimeZone"),
    "grayraster": ("always", "the raster paint engine"),
    "smooth-scaling-algorithm": ("always", "QImage"),
    "xserverhelper": ("always", "QRegion"),
    "webgradients": ("always", "QGradient"),
    "forkfd": ("never", "Unix only"),
    "pixman": ("never", "ARM only"),
    "qeventdispatcher_cf": ("never", "macOS only"),
    "cocoa-platform-plugin": ("never", "macOS only"),
    "xcb-xinput": ("never", "X11 only"),
    "android-native-style": ("never", "Android only"),
    "android-gradle-wrapper": ("never", "Android only"),
    "vera_font": ("never", "WebAssembly only"),
    "dejayvu": ("never", "WebAssembly only"),
    "valgrind": ("never", "Qt Test"),
    "cycle": ("never", "Qt Test"),
    "linuxperf": ("never", "Qt Test"),
    "catch2": ("never", "Qt's own tests"),
    "extra-cmake-modules": ("never", "Qt's build system"),
    "kwin": ("never", "Qt's build system"),
}

# Qt's Vulkan parts (its memory allocator, the registry its headers are
# generated from) go with its vulkan feature, whatever their Ids.
VULKAN = ("feature", "vulkan", None)


def rule_of(part):
    """What decides whether a build holds the part of this Id, or None."""
    if part.lower().startswith("vulkan"):
        return VULKAN
    return PARTS.get(part)


def features(prefix):
    """The features of the installed Qt's modules: name -> on."""
    found = {}
    headers = glob.glob(f"{prefix}/include/Qt*/qt*-config.h")
    headers += glob.glob(f"{prefix}/include/Qt*/*/Qt*/private/qt*-config_p.h")
    for header in headers:
        with open(header, encoding="utf-8") as text:
            for name, value in re.findall(r"^#define QT_FEATURE_(\w+) (-?1)$", text.read(), re.M):
                found[name] = value == "1"
    if not found:
        sys.exit(f"no configuration headers of Qt under {prefix}/include")
    return found


def held(rule, prefix, on):
    kind = rule[0]
    if kind == "library":
        return os.path.exists(f"{prefix}/lib/lib{rule[1]}.a")
    if kind == "feature":
        return on.get(rule[1], False) and not (rule[2] and on.get(rule[2], False))
    return kind == "always"


def main():
    source, version, prefix = sys.argv[1:]
    on = features(prefix)
    parts = []
    for path in sorted(glob.glob(f"{source}/**/qt_attribution.json", recursive=True)):
        with open(path, encoding="utf-8") as text:
            entries = json.loads(text.read(), strict=False)
        for entry in entries if isinstance(entries, list) else [entries]:
            rule = rule_of(entry["Id"])
            if rule is None:
                sys.exit(f"{os.path.relpath(path, source)}: '{entry['Id']}' is not known to "
                         f"{os.path.basename(__file__)}: say whether a Windows build holds it")
            if held(rule, prefix, on):
                parts.append((os.path.dirname(path), entry))

    upstream = version.split("+")[0].split("-")[0]
    out = [textwrap.fill(f"Qt {upstream}, as built for Windows from Debian's source package "
                         f"qt6-base {version}, holds the following code of others, each under "
                         "the licence given after it.", 72), ""]
    for folder, entry in sorted(parts, key=lambda part: part[1]["Name"].lower()):
        out += ["=" * 72, "", entry["Name"] + (f" {entry['Version']}" if entry.get("Version") else "")]
        out.append(textwrap.fill("Used in Qt for: " + " ".join(entry["QtUsage"].split()), 72))
        out.append(textwrap.fill(f"Licence: {entry.get('License') or entry.get('LicenseId') or 'see below'}", 72))
        out += ["", entry.get("Copyright", "").strip(), ""]
        if entry.get("LicenseFile"):
            with open(os.path.join(folder, entry["LicenseFile"]), encoding="utf-8") as text:
                out += [text.read().rstrip(), ""]
    os.makedirs(f"{prefix}/licenses", exist_ok=True)
    target = f"{prefix}/licenses/qt-third-party.txt"
    with open(target + ".new", "w", encoding="utf-8") as text:
        text.write("\n".join(out))
    os.replace(target + ".new", target)
    print(f"{len(parts)} bundled parts: " + ", ".join(sorted(entry["Id"] for _, entry in parts)),
          file=sys.stderr)


main()
