#!/usr/bin/python3
"""make_zip.py ZIP EPOCH CONTENTS: writes ZIP from the file CONTENTS, lines of "NAME<TAB>FILE".

The zip is the same bytes for the same files, wherever and whenever it is made: entries in
the order given, every entry dated EPOCH (seconds since 1970, taken as UTC), MS-DOS
attributes (no owner and no permissions, so nothing of the umask), no extra fields, no
comment, every file deflated at level 9.
"""
import sys
import time
import zipfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from release_contents import read_entries


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.splitlines()[0])
    zip_path, epoch, contents = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    # A zip's date holds 1980..2107 to the even second.
    date = time.gmtime(max(epoch, 315532800))[:6]
    try:
        entries = read_entries(contents)
    except ValueError as e:
        sys.exit(f"make_zip.py: {e}")
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name, path in entries:
            info = zipfile.ZipInfo(name, date_time=date)
            info.create_system = 0
            info.external_attr = 0x20  # a file, as Windows zips it ("archive")
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
