#!/usr/bin/python3
"""make_msi.py MSI WXS ICON VERSION MSIVERSION EPOCH CONTENTS: builds the installer with wixl.

The file CONTENTS has lines of "NAME<TAB>FILE", as make_zip.py takes them: NAME is the
file's place below the installation folder. WXS is the product (release/kolvane.wxs); this
adds the files, one component per folder. VERSION is the text the programs say, MSIVERSION the
numbers Windows Installer compares (X.Y.Z, or X.Y.Z.N for a development build).

The package is the same bytes for the same files, wherever and whenever it is made:
- the product code is a name-based UUID of VERSION, the package code one of VERSION and
  every byte that goes in, both in the namespace of the product's upgrade code;
- the files go into the cabinet dated EPOCH (seconds since 1970, UTC), and wixl runs in UTC;
- the summary information gets EPOCH as its times and our package code, written over what
  wixl puts there (the time it ran and a random code), in place.
"""
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import uuid
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import quoteattr

import olefile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from release_contents import read_entries

WIX = "{http://schemas.microsoft.com/wix/2006/wi}"

# The summary information's properties that wixl fills from the moment and by chance.
PID_REVISION_NUMBER = 9  # the package code
PID_TIMES = (11, 12, 13)  # last printed, created, last saved
VT_LPSTR = 30
VT_FILETIME = 64
FILETIME_1970 = 11644473600  # seconds from 1601, when FILETIMEs begin, to 1970


def fail(message):
    sys.exit(f"make_msi.py: {message}")


def identifier(prefix, name):
    """An MSI identifier for a name: letters, digits, "_" and "." only."""
    return prefix + re.sub(r"[^A-Za-z0-9_.]", "_", name)


def component_id(folder):
    """The component of a folder's files: "Files" for the installation folder itself."""
    return identifier("Files_", folder) if folder else "Files"


def contents_fragment(entries, upgrade_code):
    """The component group Contents: each folder's files in a component of its own, whose
    GUID names the folder, so that it stays the same from version to version."""
    files = {"": []}
    for name, _ in entries:
        folder, _, file_name = name.rpartition("/")
        parts = folder.split("/") if folder else []
        for i in range(1, len(parts) + 1):
            files.setdefault("/".join(parts[:i]), [])
        files[folder].append(file_name)
    ids = set()

    def unique(new_id):
        if new_id in ids or len(new_id) > 72:
            fail(f"no identifier of its own for {new_id}")
        ids.add(new_id)
        return new_id

    def folder_lines(folder):
        """The folder's component, then each folder in it with its own, all in order."""
        guid = uuid.uuid5(upgrade_code, "files in " + (folder or "."))
        lines = [f'<Component Id="{unique(component_id(folder))}" Guid="{guid}">']
        for i, file_name in enumerate(files[folder]):
            name = f"{folder}/{file_name}" if folder else file_name
            key_path = ' KeyPath="yes"' if i == 0 else ""
            lines.append(f'  <File Id="{unique(identifier("File_", name))}" '
                         f'Name={quoteattr(file_name)} Source={quoteattr("files/" + name)}'
                         f'{key_path}/>')
        if folder:
            lines.append(f'  <RemoveFolder Id="{unique(identifier("Remove_", folder))}" '
                         'On="uninstall"/>')
        lines.append("</Component>")
        prefix = folder + "/" if folder else ""
        for path in sorted(f for f in files if f.startswith(prefix) and f != folder and
                           "/" not in f[len(prefix):]):
            lines.append(f'<Directory Id="{unique(identifier("Folder_", path))}" '
                         f'Name={quoteattr(path[len(prefix):])}>')
            lines += ["  " + line for line in folder_lines(path)]
            lines.append("</Directory>")
        return lines

    body = (['<DirectoryRef Id="INSTALLDIR">'] + ["  " + line for line in folder_lines("")] +
            ["</DirectoryRef>", '<ComponentGroup Id="Contents">'] +
            [f'  <ComponentRef Id="{component_id(folder)}"/>' for folder in sorted(files)] +
            ["</ComponentGroup>"])
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">\n  <Fragment>\n' +
            "".join(f"    {line}\n" for line in body) + "  </Fragment>\n</Wix>\n")


def set_summary(summary, package_code, epoch):
    """The summary information stream with our package code and times, the same size."""
    data = bytearray(summary)
    # A property set: a 28-byte header, then the first section's format ID and offset; the
    # section: its size, its count of properties, then an ID and an offset for each.
    (section,) = struct.unpack_from("<I", data, 44)
    _, count = struct.unpack_from("<II", data, section)
    filetime = (epoch + FILETIME_1970) * 10_000_000
    code = ("{" + str(package_code).upper() + "}").encode("ascii") + b"\0"
    seen = set()
    for i in range(count):
        pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * i)
        at = section + offset
        (kind,) = struct.unpack_from("<I", data, at)
        if pid in PID_TIMES and kind == VT_FILETIME:
            struct.pack_into("<Q", data, at + 4, filetime)
            seen.add(pid)
        elif pid == PID_REVISION_NUMBER and kind == VT_LPSTR:
            (length,) = struct.unpack_from("<I", data, at + 4)
            if length != len(code):
                fail(f"the package code wixl wrote is {length} bytes, not {len(code)}")
            data[at + 8:at + 8 + length] = code
            seen.add(pid)
    if not {PID_REVISION_NUMBER, 12, 13} <= seen:
        fail("the summary information has no package code or no times")
    return bytes(data)


def main():
    if len(sys.argv) != 8:
        sys.exit(__doc__.splitlines()[0])
    msi_path, wxs_path, icon_path, version, msi_version, epoch, contents = sys.argv[1:]
    epoch = int(epoch)
    try:
        entries = read_entries(contents)
    except ValueError as e:
        fail(e)
    numbers = re.fullmatch(r"(\d+)\.(\d+)\.(\d+)(\.\d+)?", msi_version)
    if not numbers or int(numbers[3]) >= 65535:
        fail(f"{msi_version} is not a version Windows Installer can compare")
    next_version = f"{numbers[1]}.{numbers[2]}.{int(numbers[3]) + 1}"
    product = ElementTree.parse(wxs_path).getroot().find(WIX + "Product")
    upgrade_code = uuid.UUID(product.get("UpgradeCode"))

    with tempfile.TemporaryDirectory() as work:
        stage = os.path.join(work, "files")
        content = hashlib.sha256(f"{version}\0{msi_version}\0".encode())
        for name, path in entries:
            staged = os.path.join(stage, name)
            os.makedirs(os.path.dirname(staged), exist_ok=True)
            shutil.copyfile(path, staged)
            os.utime(staged, (epoch, epoch))
            with open(staged, "rb") as f:
                content.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
        # wixl takes its sources by relative names only, from the folder it runs in.
        shutil.copyfile(wxs_path, os.path.join(work, "product.wxs"))
        shutil.copyfile(icon_path, os.path.join(work, "product.ico"))
        with open(os.path.join(work, "contents.wxs"), "w", encoding="utf-8") as f:
            f.write(contents_fragment(entries, upgrade_code))
        for name in ("product.wxs", "product.ico", "contents.wxs"):
            with open(os.path.join(work, name), "rb") as f:
                content.update(hashlib.sha256(f.read()).digest())

        built = os.path.join(work, "kolvane.msi")
        wixl = ["wixl", "-a", "x64", "-o", built,
                "-D", f"Version={version}", "-D", f"MsiVersion={msi_version}",
                "-D", f"NextVersion={next_version}",
                "-D", f"ProductCode={uuid.uuid5(upgrade_code, 'product ' + version)}",
                "-D", "Icon=product.ico", "product.wxs", "contents.wxs"]
        env = dict(os.environ, TZ="UTC0", LC_ALL="C")
        try:
            run = subprocess.run(wixl, cwd=work, env=env, capture_output=True, text=True)
        except FileNotFoundError:
            fail("no wixl: install the Debian package wixl")
        # wixl passes over what it does not know with a warning and goes on: not here.
        if run.returncode != 0 or "WARNING" in run.stderr or "CRITICAL" in run.stderr:
            fail("wixl failed:\n" + run.stdout + run.stderr)
        package_code = uuid.uuid5(upgrade_code, "package " + content.hexdigest())
        with olefile.OleFileIO(built, write_mode=True) as ole:
            stream = "\x05SummaryInformation"
            ole.write_stream(stream, set_summary(ole.openstream(stream).read(), package_code,
                                                 epoch))
        shutil.move(built, msi_path)


if __name__ == "__main__":
    main()
