#!/usr/bin/python3 -IS
"""Starts a Windows program under Wine, and starts it again when Wine fails the start.

    wine_start.py PROGRAM.exe [ARGUMENT...]

The cross build's emulator: ctest starts every Windows program through it (the test
listings, the test runs, and the scripts' starts of botinfo.exe). It runs `wine` (the one
first on PATH) with the same arguments, standard input, working folder and environment.

Now and then a start fails before the program runs: `wine` ends at once, in a few
milliseconds, with nothing written (a start of a test program takes 50 ms or more); the
exit status seen then is 1. The status is not matched: any start that ends with a non-zero
status within AT_ONCE and has written nothing is taken for such a failure, since a real
fault that looks the same fails again on every try. Such a start is made again, at most
TRIES times in all, and each time is logged: one line to the file $KOLVANE_WINE_RETRIES
names, or to standard error without it. A start that ends with output, that runs longer than AT_ONCE, that a signal ends or that
fails every time keeps its exit status: a real fault still fails. A SIGTERM, SIGINT or
SIGHUP sent to the launcher is passed on to the program, and the launcher then starts
nothing again and ends by that signal.

Whether the program wrote anything is seen without changing where it writes:
- standard output or error that is a pipe or a socket (as ctest gives them) reaches the
  program as a pipe or socket of ours, relayed byte for byte as it comes;
- a regular file is handed over as it is: it was written when its size or its offset
  moved;
- anything else (a terminal, /dev/null, /dev/full) is handed over as it is and not seen,
  so a failing write there still fails as the program sees it.
"""
import ctypes
import os
import select
import signal
import stat
import sys
import time

# Imported only where needed (socket, shlex), and no subprocess: the launcher starts
# hundreds of times a run.

TRIES = 3
AT_ONCE = 2.0        # seconds: a failed start ends long before this
PAUSE = 0.2          # seconds between tries
LINGER = 2.0         # seconds to wait for the end of the output after the program ended:
                     # a process it left behind may hold the pipe


def kind_of(fd):
    try:
        mode = os.fstat(fd).st_mode
    except OSError:
        return None
    if stat.S_ISFIFO(mode):
        return "pipe"
    if stat.S_ISSOCK(mode):
        return "socket"
    if stat.S_ISREG(mode):
        return "file"
    return None


def file_mark(fd):
    """Where a regular file stands: its size and our offset in it."""
    return os.fstat(fd).st_size, os.lseek(fd, 0, os.SEEK_CUR)


class Relay:
    """One of our pipes (or sockets) in front of a real output, copied through as it comes."""

    def __init__(self, target, kind):
        self.target = target
        if kind == "socket":
            import socket
            ours, theirs = socket.socketpair()
            self.read_end, self.write_end = ours.detach(), theirs.detach()
        else:
            self.read_end, self.write_end = os.pipe()
        os.set_blocking(self.read_end, False)
        self.bytes = 0
        self.target_gone = False

    def copy(self):
        """Copies what is there; False at the end of the output."""
        try:
            data = os.read(self.read_end, 65536)
        except BlockingIOError:
            return True
        if not data:
            return False
        self.bytes += len(data)
        while data and not self.target_gone:
            try:
                data = data[os.write(self.target, data):]
            except BlockingIOError:
                select.select([], [self.target], [])
            except OSError:
                self.target_gone = True  # the reader went away; keep draining
        return True


def spawn(command, stdout, stderr):
    """Starts command with these as its standard output and error (None: ours). A SIGKILL
    of ours (ctest's timeout) ends it too."""
    libc = ctypes.CDLL(None, use_errno=True)
    parent = os.getpid()
    pid = os.fork()
    if pid:
        return pid
    try:
        libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
        if os.getppid() != parent:
            os._exit(1)
        for fd, target in ((1, stdout), (2, stderr)):
            if target is not None:
                os.dup2(target, fd)
        # Python ignores these; the program gets them as they were.
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        os.execvp(command[0], command)
    except OSError as e:
        os.write(2, f"wine_start: cannot run {command[0]}: {e.strerror}\n".encode())
    os._exit(127)


class Forward:
    """Passes a SIGTERM, SIGINT or SIGHUP of ours on to the program that runs, and keeps the
    first one: whether it came while a program ran or between two starts, it ends the tries."""

    def __init__(self):
        self.child = None
        self.got = None
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, self.handle)

    def handle(self, sig, frame):
        self.got = self.got or sig
        if self.child is not None:
            os.kill(self.child, sig)

    def started(self, child):
        self.child = child
        if self.got is not None:  # came while it was being started
            os.kill(child, self.got)

    def reap(self, child, flags):
        """The child's wait status once it has ended; None while it runs (with WNOHANG). Its
        pid is forgotten before it is reaped: until then no other process can have it."""
        if os.waitid(os.P_PID, child, os.WEXITED | os.WNOWAIT | flags) is None:
            return None
        self.child = None
        return os.waitpid(child, 0)[1]


def run_once(command, forward):
    """One start: (exit status, seconds, whether anything was written)."""
    kinds = {fd: kind_of(fd) for fd in (1, 2)}
    same = kinds[1] and kinds[2] and os.path.samestat(os.fstat(1), os.fstat(2))
    relays = {}
    for fd in (1, 2):
        if kinds[fd] in ("pipe", "socket"):
            if fd == 2 and same:
                relays[2] = relays[1]
            else:
                relays[fd] = Relay(fd, kinds[fd])
    marks = {fd: file_mark(fd) for fd in (1, 2) if kinds[fd] == "file"}

    start = time.monotonic()
    child = spawn(command, relays[1].write_end if 1 in relays else None,
                  relays[2].write_end if 2 in relays else None)
    forward.started(child)
    for relay in set(relays.values()):
        os.close(relay.write_end)

    poll = select.poll()
    reading = {relay.read_end: relay for relay in set(relays.values())}
    for fd in reading:
        poll.register(fd, select.POLLIN)
    ended = waited = None
    while reading:
        if ended is None:
            waited = forward.reap(child, os.WNOHANG)
            if waited is not None:
                ended = time.monotonic()
        if ended is not None and time.monotonic() - ended > LINGER:
            break
        for fd, _ in poll.poll(50):
            if not reading[fd].copy():
                poll.unregister(fd)
                del reading[fd]
    if ended is None:
        waited = forward.reap(child, 0)
    status = os.waitstatus_to_exitcode(waited)
    seconds = time.monotonic() - start
    for relay in set(relays.values()):
        os.close(relay.read_end)

    wrote = any(relay.bytes for relay in relays.values()) or \
        any(file_mark(fd) != mark for fd, mark in marks.items())
    return status, seconds, wrote


def log(line):
    path = os.environ.get("KOLVANE_WINE_RETRIES")
    if not path:
        print(line, file=sys.stderr, flush=True)
        return
    with open(path, "a", encoding="utf-8") as f:
        f.write(line + "\n")


def main(argv):
    if len(argv) < 2:
        print("usage: wine_start.py PROGRAM.exe [ARGUMENT...]", file=sys.stderr)
        return 2
    command = ["wine"] + argv[1:]
    forward = Forward()
    for tries in range(1, TRIES + 1):
        status, seconds, wrote = run_once(command, forward)
        # A program ended by a signal, or stopped by one of ours, ended for a reason.
        if status == 0 or status < 0 or forward.got or wrote or seconds > AT_ONCE:
            break
        import shlex
        what = (f"{shlex.join(argv[1:])}: ended with exit status {status} after "
                f"{seconds * 1000:.0f} ms and wrote nothing")
        if tries == TRIES:
            print(f"wine_start: {what}, {TRIES} times", file=sys.stderr)
            break
        log(f"wine_start: {what}; started again ({tries + 1} of {TRIES})")
        time.sleep(PAUSE)
        if forward.got:  # stopped while no program ran
            break
    if forward.got:
        status = -forward.got
    if status < 0:
        # Ended by the same signal; SIGKILL and SIGSTOP have no handler to take away.
        if -status not in (signal.SIGKILL, signal.SIGSTOP):
            signal.signal(-status, signal.SIG_DFL)
        os.kill(os.getpid(), -status)
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
