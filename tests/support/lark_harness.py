"""The harness of the end-to-end checkers: it runs the real player on a script with
options, reads what it prints (one JSON document a line, each dump labelled by the
script that asked for it), gives every run a data folder of its own, stands in for
the publisher's web service, decodes the PNG screenshots, and runs a checker's
unittest cases, several at a time where the checker asks for it.

A checker is a unittest module that ends with

    if __name__ == "__main__":
        lark_harness.main(__doc__, ["player", "assets"], workers=6)

and is called with those paths first, then unittest's own options: -v / -q, -f,
-k PATTERN (a test whose name holds PATTERN; may be given more than once) or the
names of test classes and methods (Launch, BackKey.test_back_key). A
selection that runs no test at all fails. The paths are in `lark_harness.paths`."""

import concurrent.futures
import http.server
import json
import os
import struct
import subprocess
import sys
import tempfile
import threading
import types
import unittest
import zlib

FRAME = 1.0 / 60.0
# A consent given by an earlier run: the launch goes to the logo, then home.
CONSENT = "setting yinsi_agree bool true"
# The commands whose answer is one line of standard output.
DUMPS = frozenset(("scene", "find", "tree", "data", "settings", "java", "sound", "http", "log", "logtimes",
                   "catalogue"))

# The checker's paths from its command line, by the names given to main().
paths = types.SimpleNamespace()

_scratch = None
_scratch_lock = threading.Lock()
_scratch_count = [0]


def scratch(label="scratch"):
    """A new empty folder, removed when the checker ends."""
    with _scratch_lock:
        _scratch_count[0] += 1
        number = _scratch_count[0]
    path = os.path.join(_scratch.name, "%s-%d" % (label, number))
    os.makedirs(path)
    return path


def player_env(changes=None):
    """The environment of a player run: no display unless `changes` names one (a
    value of None takes a variable away)."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    for key, value in (changes or {}).items():
        if value is None:
            env.pop(key, None)
        else:
            env[key] = value
    return env


def _reject_constant(name):
    raise ValueError("%s is not JSON" % name)


class Script:
    """Driver lines, some of them dumps kept under a label: a step is a command, or
    (label, dump command)."""

    def __init__(self, *steps):
        self.lines, self.labels = [], []
        self.add(*steps)

    def add(self, *steps):
        for step in steps:
            if isinstance(step, tuple):
                self.dump(*step)
            else:
                self.lines.append(step)
        return self

    def dump(self, label, command):
        self.lines.append(command)
        self.labels.append(label)
        return self

    def text(self):
        return "\n".join(self.lines) + "\n"


class Run:
    """One finished player run: exit `status`, standard output `out` and its lines
    read as JSON in `docs` (None for a line that is not JSON), standard error `err`;
    the dumps of a Script also by label (run["label"])."""

    def __init__(self, status, out_bytes, err_bytes, labels=()):
        self.status = status
        self.err = err_bytes.decode("utf-8", "backslashreplace")
        try:
            self.out = out_bytes.decode("utf-8")
            self.json_ok = self.out == "" or self.out.endswith("\n")
        except UnicodeDecodeError:
            self.out = out_bytes.decode("utf-8", "backslashreplace")
            self.json_ok = False
        self.docs = []
        for line in self.out.split("\n")[:-1] if self.out else []:
            try:
                self.docs.append(json.loads(line, parse_constant=_reject_constant))
            except ValueError:
                self.json_ok = False
                self.docs.append(None)
        self.labels = list(labels)
        self.dumps = dict(zip(labels, self.docs))

    def __getitem__(self, label):
        if label not in self.dumps:
            # A failure of the check that asks, with what the run did instead.
            raise AssertionError("no dump %r: the run printed %d of its %d dumps; %s"
                                 % (label, len(self.docs), len(self.labels), self.describe()))
        return self.dumps[label]

    def __contains__(self, label):
        return label in self.dumps

    def describe(self):
        return "status %d, stderr ...%s" % (self.status, self.err[-600:])


class Player:
    """The player under test, with the options every run of a checker shares (an
    asset pack, --demo)."""

    def __init__(self, path, assets=None, options=()):
        self.path = os.path.abspath(path)
        self.assets = assets
        self.options = list(options)

    def argv(self, *options, data=None, headless=True, script="-"):
        """The command line: --headless unless told otherwise, the shared options, a
        fresh data folder (`data`: a folder, or False for no --data), the script from
        standard input ("-"), a file, or none (None), then `options`."""
        argv = [self.path] + (["--headless"] if headless else []) + self.options
        if self.assets is not None:
            argv += ["--assets", self.assets]
        if data is None:
            data = scratch("data")
        if data is not False:
            argv += ["--data", data]
        if script is not None:
            argv += ["--script", script]
        return argv + list(options)

    def run(self, script="", *options, data=None, headless=True, script_from="-", env=None, cwd=None,
            prefix=(), timeout=240):
        """Runs the player once, `script` (text, bytes, a Script or a list of its
        steps) on standard input."""
        if isinstance(script, (list, tuple)):
            script = Script(*script)
        labels = script.labels if isinstance(script, Script) else ()
        text = script.text() if isinstance(script, Script) else script
        data_in = text if isinstance(text, bytes) else text.encode("utf-8")
        argv = list(prefix) + self.argv(*options, data=data, headless=headless, script=script_from)
        proc = subprocess.run(argv, input=data_in, capture_output=True, env=player_env(env), cwd=cwd,
                              timeout=timeout)
        return Run(proc.returncode, proc.stdout, proc.stderr, labels)

    def session(self, *options, settings=(), data=None):
        return Session(self, *options, settings=settings, data=data)


class Session:
    """The player driven line by line through standard input, for checks that look
    for the frame where something happens before they look around it. A player that
    stops answering is killed after `guard` seconds."""

    def __init__(self, player, *options, settings=(), data=None, guard=120):
        self._closed = False
        self._err = tempfile.TemporaryFile("w+")  # a pipe nobody reads could fill and stall the player
        self._proc = subprocess.Popen(player.argv(*options, data=data), stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=self._err, text=True, env=player_env())
        self._guard = threading.Timer(guard, self._proc.kill)
        self._guard.start()
        self.rest = ""
        for line in settings:
            self.send(line)

    def send(self, command):
        """Runs one command; answers its dump (parsed) when it is one."""
        self._proc.stdin.write(command + "\n")
        self._proc.stdin.flush()
        if command.split()[0] not in DUMPS:
            return None
        line = self._proc.stdout.readline()
        if not line:
            raise AssertionError("the player stopped at '%s': %s" % (command, self.stderr()[-600:]))
        return json.loads(line, parse_constant=_reject_constant)

    def frames_until(self, test, dump, limit):
        """Advances frame by frame until test(dump) holds; answers the frames taken (0
        when it already holds), None past the limit."""
        for taken in range(limit + 1):
            if test(self.send(dump)):
                return taken
            self.send("frames 1")
        return None

    def scene(self):
        return self.send("scene")["scene"]

    def stderr(self):
        self._err.flush()
        self._err.seek(0)
        return self._err.read()

    def close(self):
        """Ends the script; answers the exit status (what was printed after the last
        dump is in `rest`)."""
        self._closed = True
        try:
            self._proc.stdin.close()
            self.rest = self._proc.stdout.read()
            return self._proc.wait(timeout=60)
        finally:
            self._guard.cancel()
            self._proc.stdout.close()
            self._err.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if not self._closed:
            self._proc.kill()
            self.close()


class StandIn:
    """A web service on the loopback interface: `answer(path)` gives (status, body,
    content type) for each GET, and `hits` lists the paths asked for."""

    def __init__(self, answer):
        hits = self.hits = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                hits.append(self.path)
                status, body, kind = answer(self.path)
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.base = "http://127.0.0.1:%d" % self._server.server_address[1]
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# ---- reading dumps -------------------------------------------------------------------

def calls(java, method):
    return [c for c in java if c["method"] == method]


def methods(java):
    return [c["method"] for c in java]


def ops(sound):
    return [(c["op"], c["file"]) for c in sound]


def effects(sound, name=None, since=-1.0):
    """The playEffect calls (of `name`) after time `since`."""
    return [s for s in sound if s["op"] == "playEffect" and (name is None or s["file"] == name) and s["t"] > since]


def log_texts(entries):
    """The lines of a `log` dump, or of a `logtimes` one without their times."""
    return [e if isinstance(e, str) else e["text"] for e in entries]


def walk(tree, parent=None):
    """(node, parent) of every node of a `tree` dump, parents first."""
    yield tree, parent
    for child in tree.get("children", []):
        yield from walk(child, tree)


def named(tree, name):
    return [node for node, _ in walk(tree) if node["name"] == name]


def shown(found):
    return [node for node in found if node["shown"]]


def edges(node):
    """(left, bottom, right, top) of a node's world box."""
    return (node["x"] - node["w"] / 2, node["y"] - node["h"] / 2, node["x"] + node["w"] / 2,
            node["y"] + node["h"] / 2)


def near(a, b, eps=1e-3):
    return a is not None and b is not None and abs(a - b) <= eps


def frame_of(t):
    """The frame a time falls on, and whether it is that frame's time as printed: to the
    microsecond."""
    n = round(t * 60)
    return n, t == round(n * FRAME, 6)


# ---- pictures ------------------------------------------------------------------------

def png_header(path):
    """(width, height, bit depth, colour type) from a PNG's IHDR, or None."""
    with open(path, "rb") as f:
        head = f.read(33)
    if len(head) < 33 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">IIBB", head[16:26])


class Picture:
    """An 8-bit RGB or RGBA PNG, decoded: `pixels` holds the rows top first, each
    pixel `channels` bytes."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("%s is no PNG" % path)
        pos, idat = 8, b""
        self.width = self.height = 0
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
                if depth != 8 or colour not in (2, 6) or interlace != 0:
                    raise ValueError("%s is not 8-bit RGB(A) without interlace" % path)
                self.channels = 4 if colour == 6 else 3
            elif kind == b"IDAT":
                idat += body
        self.pixels = self._unfilter(zlib.decompress(idat))

    def _unfilter(self, raw):
        n, stride = self.channels, self.width * self.channels
        out, prev = bytearray(), bytearray(stride)
        for y in range(self.height):
            kind = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a = line[i - n] if i >= n else 0
                b = prev[i]
                c = prev[i - n] if i >= n else 0
                if kind == 1:
                    line[i] = (line[i] + a) & 255
                elif kind == 2:
                    line[i] = (line[i] + b) & 255
                elif kind == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            out += line
            prev = line
        return bytes(out)

    def rgb(self, x, y):
        """The colour of the pixel x from the left, y from the top."""
        i = (y * self.width + x) * self.channels
        return tuple(self.pixels[i:i + 3])


# ---- test cases ----------------------------------------------------------------------

class PlayerTest(unittest.TestCase):
    """A test case of the player's runs."""

    maxDiff = 4000

    def assertRan(self, run, what="the run"):
        """Exit status 0 and standard output one JSON document a line."""
        self.assertEqual(run.status, 0, "%s: %s" % (what, run.describe()))
        self.assertTrue(run.json_ok, "%s: stdout is one JSON document a line, got %r" % (what, run.out[:400]))

    def one(self, found, what="find"):
        """The single node of a `find` answer."""
        self.assertEqual(len(found), 1, "%s: exactly one node, got %s" % (what, found))
        return found[0]

    def assertNear(self, a, b, eps=1e-3, msg=None):
        self.assertTrue(near(a, b, eps), "%s: %r is not within %g of %r" % (msg or "near", a, eps, b))

    def assertAt(self, node, x, y, eps=1e-3, msg=None):
        self.assertTrue(node is not None and near(node["x"], x, eps) and near(node["y"], y, eps),
                        "%s: %s is not at (%g, %g)" % (msg or "place", node, x, y))


def parallel_map(function, items, workers=4):
    """function(item) for each item, several at a time; the answers in order."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        return list(pool.map(function, items))


# ---- running a checker ---------------------------------------------------------------

class _Recorder(unittest.TestResult):
    """What one test tells its result, kept to be told again to the real one."""

    def __init__(self):
        super().__init__()
        self.events = []

    def replay(self, result):
        for name, args in self.events:
            getattr(result, name)(*args)


for _name in ("startTest", "stopTest", "addSuccess", "addError", "addFailure", "addSubTest", "addSkip",
              "addExpectedFailure", "addUnexpectedSuccess"):
    setattr(_Recorder, _name, lambda self, *args, _name=_name: self.events.append((_name, args)))
del _name


def _tests_of(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from _tests_of(test)
        else:
            yield test


class _InParallel:
    """A suite run `workers` tests at a time; each test's report reaches the result
    whole and in the suite's order, as if the tests had run one after another. Class
    and module fixtures (setUpClass, setUpModule) are not run: the checkers have none."""

    def __init__(self, suite, workers):
        self.tests, self.workers = list(_tests_of(suite)), workers

    def countTestCases(self):
        return len(self.tests)

    @staticmethod
    def _record(test):
        recorder = _Recorder()
        test(recorder)
        return recorder

    def __call__(self, result):
        with concurrent.futures.ThreadPoolExecutor(max_workers=self.workers) as pool:
            pending = [pool.submit(self._record, test) for test in self.tests]
            for future in pending:
                future.result().replay(result)
                if result.shouldStop:
                    pool.shutdown(cancel_futures=True)
                    break
        return result


class _Runner(unittest.TextTestRunner):
    workers = 1

    def run(self, test):
        if self.workers > 1:
            test = _InParallel(test, self.workers)
        result = super().run(test)
        if result.testsRun == 0:
            self.stream.writeln("FAILED: the selection ran no test")
        return result


def main(doc, names, workers=1):
    """Reads the paths `names` from the command line into `paths`, then runs the
    calling module's tests with the rest of the line as unittest's."""
    argv = sys.argv[1:]
    if len(argv) < len(names) or any(a in ("-h", "--help") for a in argv[:len(names)]):
        sys.stderr.write((doc or "").strip() + "\n\nusage: %s %s [-v] [-q] [-f] [-k PATTERN] [TEST...]\n"
                         % (os.path.basename(sys.argv[0]), " ".join(n.upper() for n in names)))
        sys.exit(2)
    for name, value in zip(names, argv):
        setattr(paths, name, os.path.abspath(value))
    global _scratch
    _scratch = tempfile.TemporaryDirectory(prefix="lark-%s-" % os.path.splitext(os.path.basename(sys.argv[0]))[0])
    runner = type("Runner", (_Runner,), {"workers": workers})
    try:
        program = unittest.main(module="__main__", argv=[sys.argv[0]] + argv[len(names):], testRunner=runner,
                                verbosity=2, exit=False)
    finally:
        _scratch.cleanup()
    result = program.result
    sys.exit(0 if result.wasSuccessful() and result.testsRun > 0 else 1)
