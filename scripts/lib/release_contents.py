"""The contents files that make_zip.py and make_msi.py make their packages from: lines of
"NAME<TAB>FILE", NAME the file's place in the package; blank lines are passed over."""


def read_entries(path):
    """The (NAME, FILE) pairs in the file's order. ValueError when a line is not NAME<TAB>FILE
    or a name is given twice."""
    entries = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 2:
                raise ValueError(f"not NAME<TAB>FILE: {line.rstrip()!r}")
            entries.append(tuple(fields))
    names = [name for name, _ in entries]
    if len(set(names)) != len(names):
        raise ValueError("a name is given twice")
    return entries
