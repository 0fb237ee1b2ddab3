#!/usr/bin/env python3
"""A local stand-in of the publisher's web service, on Python's standard library only.

It serves, on a loopback address, the four catalogue lists, the privacy-policy text
and the icon pictures of the made-up apps in catalogue.json (icons are drawn here as
PNG, the same bytes on every run), and it can be told to misbehave per endpoint: slow,
failing (HTTP 500 or a closed connection), an empty "apps", malformed JSON, a huge
body, an icon that claims a huge picture. Faults are set at start (--fault) or while
it runs, through the control paths under /_control/ on the same port. See
docs/publisher-service.md.

    publisher_service.py [--host 127.0.0.1] [--port 0] [--port-file FILE]
                         [--fault ENDPOINT:KIND[:k=v,...]]... [--quiet]

With --port 0 (the default) a free port is chosen; the first line of standard output
is the service's base address ("http://127.0.0.1:PORT"), and --port-file gets the
port alone, written once the service accepts connections."""

import argparse
import http.server
import json
import os
import socketserver
import struct
import sys
import threading
import time
import urllib.parse
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Endpoint name -> (path with query as the game asks for it, list name or None).
LISTS = {
    "tuichu": "/port/api/appList?type=1",
    "xin": "/port/api/appList?type=2",
    "huobao": "/port/api/appList?type=5",
    "chapin": "/port/api/activityList",
}
POLICY_PATH = "/port/api/protocal?p_type=1"
ENDPOINTS = tuple(LISTS) + ("policy", "icons")
KINDS = ("none", "slow", "fail", "close", "empty", "malformed", "huge", "bomb", "body")

ICON_SIZE = (96, 96)
ACTIVITY_SIZE = (240, 120)
# The hostile icon: a small PNG whose header claims 8192 x 3072 RGBA (96 MiB decoded).
BOMB_SIZE = (8192, 3072)
# Above the game's HTTP client's 8 MiB cap on a body.
DEFAULT_HUGE = 9 << 20
DEFAULT_DELAY = 2.0


# ---- PNG ------------------------------------------------------------------------------

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(width, height, rows):
    """An 8-bit RGBA PNG from `rows`, an iterable of `height` rows of width*4 bytes."""
    packer = zlib.compressobj(9)
    parts = []
    for row in rows:
        parts.append(packer.compress(b"\0" + row))
    parts.append(packer.flush())
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", b"".join(parts)) +
            _chunk(b"IEND", b""))


def _inside(shape, u, v):
    """Whether the point (u, v), both in -1..1 from the picture's centre, is on the shape."""
    r2 = u * u + v * v
    if shape == "circle":
        return r2 < 0.36
    if shape == "ring":
        return 0.2 < r2 < 0.4
    if shape == "diamond":
        return abs(u) + abs(v) < 0.7
    if shape == "triangle":
        return -0.55 < v < 0.5 and abs(u) < (v + 0.55) * 0.6
    if shape == "cross":
        return (abs(u) < 0.17 and abs(v) < 0.6) or (abs(v) < 0.17 and abs(u) < 0.6)
    if shape == "stripes":
        return abs(u) < 0.6 and abs(v) < 0.6 and int((v + 0.6) * 5) % 2 == 0
    if shape == "square":
        return abs(u) < 0.45 and abs(v) < 0.45
    if shape == "dots":
        return any((u - cx) ** 2 + (v - cy) ** 2 < 0.05 for cx in (-0.35, 0.35) for cy in (-0.35, 0.35))
    raise ValueError("unknown shape %r" % shape)


def draw_icon(width, height, colour, shape):
    """A rounded square of `colour` ("#rrggbb") with a white `shape`, transparent corners."""
    red, green, blue = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    radius = min(width, height) * 0.18
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            # Distance outside the rounded rectangle's inner box, for the corners.
            dx = max(radius - x - 0.5, x + 0.5 - (width - radius), 0.0)
            dy = max(radius - y - 0.5, y + 0.5 - (height - radius), 0.0)
            if dx * dx + dy * dy > radius * radius:
                row += b"\0\0\0\0"
                continue
            u = (x + 0.5) / width * 2 - 1
            v = (y + 0.5) / height * 2 - 1
            if width != height:  # a wide picture keeps its shape round, on the left
                u = u * width / height + (width - height) / height * 0.5
            if _inside(shape, u, v):
                row += b"\xff\xff\xff\xff"
            else:
                row += bytes((red, green, blue, 255))
        rows.append(bytes(row))
    return png_bytes(width, height, rows)


def bomb_png():
    """Zero rows compress about a thousand to one: some 98 KB for 96 MiB of pixels."""
    width, height = BOMB_SIZE
    row = bytes(width * 4)
    return png_bytes(width, height, (row for _ in range(height)))


# ---- the fixtures ---------------------------------------------------------------------

class Catalogue:
    """The apps, their lists and the policy text, read once; icons drawn on first use."""

    def __init__(self, catalogue_path, policy_path):
        with open(catalogue_path, encoding="utf-8") as f:
            data = json.load(f)
        self.apps = {app["key"]: app for app in data["apps"]}
        self.lists = data["lists"]
        for name, keys in self.lists.items():
            if name not in LISTS:
                raise ValueError("unknown list %r" % name)
            for key in keys:
                if key not in self.apps:
                    raise ValueError("list %s names unknown app %r" % (name, key))
        with open(policy_path, encoding="utf-8") as f:
            self.policy = f.read()
        self._icons = {}
        self._bomb = None
        self._lock = threading.Lock()

    def entries(self, name, base, count=None):
        """The entries of list `name` as the service sends them. With `count`, that many:
        the list's first ones, or the list again and again with "-2", "-3" ... added to
        the names of the later rounds."""
        keys = self.lists[name]
        if count is None:
            count = len(keys)
        result = []
        for i in range(count):
            app = self.apps[keys[i % len(keys)]]
            round_number = i // len(keys) + 1
            suffix = "" if round_number == 1 else "-%d" % round_number
            entry = {
                "app_id": app["app_id"],
                "app_name": app["app_name"] + suffix,
                "app_link": app["app_link"],
                "app_image": "%s/icons/%s.png" % (base, app["key"]),
                "ac_image1": "",
                "ac_image2": "",
            }
            if name == "chapin":
                entry["ac_image1"] = "%s/icons/%s_ac1.png" % (base, app["key"])
                entry["ac_image2"] = "%s/icons/%s_ac2.png" % (base, app["key"])
            result.append(entry)
        return result

    def icon(self, file_name):
        """The PNG of "/icons/<file_name>", or None for a name no app has."""
        with self._lock:
            if file_name in self._icons:
                return self._icons[file_name]
            stem, dot, ext = file_name.rpartition(".")
            if not dot or ext != "png":
                return None
            size = ICON_SIZE
            for suffix in ("_ac1", "_ac2"):
                if stem.endswith(suffix):
                    stem, size = stem[:-len(suffix)], ACTIVITY_SIZE
            app = self.apps.get(stem)
            if app is None:
                return None
            shape = app["shape"] if size == ICON_SIZE or file_name.endswith("_ac1.png") else "stripes"
            picture = draw_icon(size[0], size[1], app["colour"], shape)
            self._icons[file_name] = picture
            return picture

    def bomb(self):
        with self._lock:
            if self._bomb is None:
                self._bomb = bomb_png()
            return self._bomb


# ---- faults ---------------------------------------------------------------------------

class Fault:
    """What one endpoint does instead of its normal answer."""

    def __init__(self, kind="none", delay=None, times=None, count=None, size=None, body=None):
        if kind not in KINDS:
            raise ValueError("unknown fault %r (one of %s)" % (kind, ", ".join(KINDS)))
        if kind == "body" and body is None:
            raise ValueError("a body fault needs the body (POST /_control/body)")
        self.kind = kind
        self.delay = float(delay) if delay is not None else (DEFAULT_DELAY if kind == "slow" else 0.0)
        self.times = int(times) if times is not None else None  # None: until changed
        self.count = int(count) if count is not None else None
        self.size = int(size) if size is not None else DEFAULT_HUGE
        self.body = body
        if self.delay < 0 or (self.times is not None and self.times < 1) or \
                (self.count is not None and self.count < 0) or self.size < 0:
            raise ValueError("delay, times, count and size must not be negative (times at least 1)")

    def describe(self):
        out = {"kind": self.kind}
        if self.delay:
            out["delay"] = self.delay
        if self.times is not None:
            out["times"] = self.times
        if self.count is not None:
            out["count"] = self.count
        if self.kind == "huge":
            out["size"] = self.size
        if self.body is not None:
            out["body_bytes"] = len(self.body)
        return out


def parse_fault_option(text):
    """"ENDPOINT:KIND[:key=value,...]" (the --fault option) -> (endpoint, Fault)."""
    parts = text.split(":", 2)
    if len(parts) < 2:
        raise ValueError("--fault wants ENDPOINT:KIND[:key=value,...]: %r" % text)
    endpoint, kind = parts[0], parts[1]
    params = {}
    if len(parts) == 3 and parts[2]:
        for item in parts[2].split(","):
            key, eq, value = item.partition("=")
            if not eq or key not in ("delay", "times", "count", "size"):
                raise ValueError("unknown fault setting %r in %r" % (item, text))
            params[key] = value
    check_endpoint(endpoint)
    return endpoint, Fault(kind, **params)


def check_endpoint(endpoint):
    if endpoint in ENDPOINTS or (endpoint.startswith("icons/") and len(endpoint) > 6):
        return
    raise ValueError("unknown endpoint %r (one of %s, or icons/FILE)" % (endpoint, ", ".join(ENDPOINTS)))


class State:
    """The faults in force and what has been asked for, shared by the handler threads."""

    def __init__(self, faults):
        self.lock = threading.Lock()
        self.start_faults = dict(faults)
        self.faults = dict(faults)
        self.hits = {}
        self.log = []
        self.started = time.monotonic()

    def take(self, endpoint, *fallbacks):
        """Counts a request of `endpoint` and gives the fault to apply (of the endpoint,
        else of the first fallback that has one), using up one of its times."""
        with self.lock:
            self.hits[endpoint] = self.hits.get(endpoint, 0) + 1
            for name in (endpoint,) + fallbacks:
                fault = self.faults.get(name)
                if fault is None:
                    continue
                if fault.times is not None:
                    fault.times -= 1
                    if fault.times == 0:
                        del self.faults[name]
                return fault
            return Fault()

    def record(self, path):
        with self.lock:
            self.log.append({"t": round(time.monotonic() - self.started, 3), "path": path})

    def snapshot(self):
        with self.lock:
            return {
                "faults": {name: fault.describe() for name, fault in sorted(self.faults.items())},
                "hits": dict(sorted(self.hits.items())),
                "requests": len(self.log),
            }


# ---- the server -----------------------------------------------------------------------

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = False

    def __init__(self, address, catalogue, state, quiet):
        super().__init__(address, Handler)
        self.catalogue = catalogue
        self.state = state
        self.quiet = quiet

    @property
    def base(self):
        host, port = self.server_address[:2]
        return "http://%s:%d" % (host, port)


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "PublisherService/1"
    protocol_version = "HTTP/1.0"

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write("publisher service: %s\n" % (fmt % args))

    # -- answers --

    def send_bytes(self, status, body, content_type="application/json; charset=utf-8"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        # Large bodies go in pieces; the client may hang up half-way (its cap).
        try:
            for start in range(0, len(body), 1 << 16):
                self.wfile.write(body[start:start + (1 << 16)])
        except (BrokenPipeError, ConnectionResetError):
            pass

    def send_json(self, status, value):
        self.send_bytes(status, json.dumps(value, ensure_ascii=False).encode("utf-8"))

    def apply(self, fault, normal, empty, malformed, huge, content_type="application/json; charset=utf-8"):
        """Answers with `normal()` unless `fault` says otherwise; the others make the
        bodies of the empty, malformed and huge faults."""
        if fault.delay:
            time.sleep(fault.delay)
        kind = fault.kind
        if kind == "close":
            self.close_connection = True
            return  # no status line at all: the client sees the connection end
        if kind == "fail":
            self.send_json(500, {"code": 500, "msg": "internal error"})
            return
        if kind == "body":
            self.send_bytes(200, fault.body)
            return
        if kind == "empty":
            self.send_bytes(200, empty(), content_type)
        elif kind == "malformed":
            self.send_bytes(200, malformed(), content_type)
        elif kind == "huge":
            self.send_bytes(200, huge(fault.size), content_type)
        elif kind == "bomb":
            self.send_bytes(200, self.server.catalogue.bomb(), "image/png")
        else:
            self.send_bytes(200, normal(fault), content_type)

    @staticmethod
    def padded(value, member_path, size):
        """`value` as JSON with the string at `member_path` grown so that the whole body
        is `size` bytes (at least the unpadded body)."""
        target = value
        for key in member_path[:-1]:
            target = target[key]
        target[member_path[-1]] = ""
        bare = len(json.dumps(value).encode("utf-8"))
        filler = max(0, size - bare)
        target[member_path[-1]] = "x" * filler
        return json.dumps(value).encode("utf-8")

    def answer_list(self, name):
        catalogue, base = self.server.catalogue, self.server.base
        fault = self.server.state.take(name)

        def normal(f):
            return json.dumps({"code": 200, "msg": "ok", "data": {"apps": catalogue.entries(name, base, f.count)}},
                              ensure_ascii=False).encode("utf-8")

        self.apply(fault, normal,
                   empty=lambda: b'{"code": 200, "msg": "ok", "data": {"apps": []}}',
                   malformed=lambda: b'{"code": 200, "data": {"apps": [{"app_id": 1, "app_name": "Trunc',
                   huge=lambda size: self.padded({"code": 200, "padding": None,
                                                  "data": {"apps": catalogue.entries(name, base)}},
                                                 ["padding"], size))

    def answer_policy(self):
        catalogue = self.server.catalogue
        fault = self.server.state.take("policy")

        def huge(size):
            # One long line of tags: the text a careless cleaner is slowest on.
            unit = "<b>x</b>"
            content = "<p>" + unit * max(0, (size - 64) // len(unit)) + "</p>"
            return json.dumps({"code": 200, "data": {"p_content": content}}).encode("utf-8")

        self.apply(fault,
                   lambda f: json.dumps({"code": 200, "msg": "ok", "data": {"p_content": catalogue.policy}},
                                        ensure_ascii=False).encode("utf-8"),
                   empty=lambda: b'{"code": 200, "msg": "ok", "data": {"p_content": ""}}',
                   malformed=lambda: b'{"code": 200, "data": {"p_content": "<p>Trunc',
                   huge=huge)

    def answer_icon(self, file_name):
        catalogue = self.server.catalogue
        fault = self.server.state.take("icons/" + file_name, "icons")
        picture = catalogue.icon(file_name)
        if picture is None and fault.kind in ("none", "slow"):
            if fault.delay:
                time.sleep(fault.delay)
            self.send_json(404, {"code": 404, "msg": "no such icon"})
            return
        self.apply(fault, lambda f: picture,
                   empty=lambda: b"",
                   malformed=lambda: b"\x89PNG\r\n\x1a\n" + b"not a picture" * 8,
                   huge=lambda size: (picture or b"") + bytes(max(0, size - len(picture or b""))),
                   content_type="image/png")

    # -- control --

    def control(self, command, query, body=None):
        state = self.server.state
        params = {key: values[-1] for key, values in query.items()}
        try:
            if command == "state":
                pass
            elif command == "set":
                endpoint = params.pop("endpoint", "")
                check_endpoint(endpoint)
                kind = params.pop("fault", "none")
                unknown = set(params) - {"delay", "times", "count", "size"}
                if unknown:
                    raise ValueError("unknown settings: %s" % ", ".join(sorted(unknown)))
                fault = Fault(kind, **params)
                with state.lock:
                    if kind == "none" and not params:
                        state.faults.pop(endpoint, None)
                    else:
                        state.faults[endpoint] = fault
            elif command == "body":
                if body is None:
                    raise ValueError("POST the body to serve")
                endpoint = params.pop("endpoint", "")
                check_endpoint(endpoint)
                fault = Fault("body", delay=params.get("delay"), times=params.get("times"), body=body)
                with state.lock:
                    state.faults[endpoint] = fault
            elif command == "clear":
                with state.lock:
                    state.faults.clear()
            elif command == "reset":
                with state.lock:
                    state.faults = dict(state.start_faults)
                    state.hits.clear()
                    state.log.clear()
            elif command == "log":
                with state.lock:
                    self.send_json(200, list(state.log))
                return
            else:
                self.send_json(404, {"error": "unknown control command %r" % command})
                return
        except (ValueError, TypeError) as error:
            self.send_json(400, {"error": str(error)})
            return
        self.send_json(200, state.snapshot())

    # -- routing --

    def route(self, body=None):
        parsed = urllib.parse.urlsplit(self.path)
        if parsed.path.startswith("/_control/"):
            self.control(parsed.path[len("/_control/"):], urllib.parse.parse_qs(parsed.query), body)
            return
        self.server.state.record(self.path)
        if body is not None:
            self.send_json(405, {"code": 405, "msg": "GET only"})
            return
        for name, path in LISTS.items():
            if self.path == path:
                self.answer_list(name)
                return
        if self.path == POLICY_PATH:
            self.answer_policy()
            return
        if parsed.path.startswith("/icons/") and "/" not in parsed.path[len("/icons/"):]:
            self.answer_icon(parsed.path[len("/icons/"):])
            return
        self.send_json(404, {"code": 404, "msg": "no such path"})

    def do_GET(self):
        self.route()

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.route(self.rfile.read(length) if length > 0 else b"")


def serve(host="127.0.0.1", port=0, faults=(), catalogue_path=None, policy_path=None, quiet=False):
    """A started server (its thread a daemon); `server.base` is its address."""
    catalogue = Catalogue(catalogue_path or os.path.join(HERE, "catalogue.json"),
                          policy_path or os.path.join(HERE, "policy.html"))
    server = Server((host, port), catalogue, State(dict(faults)), quiet)
    thread = threading.Thread(target=server.serve_forever, name="publisher-service", daemon=True)
    thread.start()
    return server


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--host", default="127.0.0.1", help="loopback address to listen on")
    parser.add_argument("--port", type=int, default=0, help="port; 0 chooses a free one")
    parser.add_argument("--port-file", help="file that gets the chosen port once the service listens")
    parser.add_argument("--fault", action="append", default=[], metavar="ENDPOINT:KIND[:k=v,...]",
                        help="a fault in force from the start (endpoints: %s, icons/FILE; kinds: %s)" %
                             (", ".join(ENDPOINTS), ", ".join(k for k in KINDS if k != "body")))
    parser.add_argument("--catalogue", help="catalogue file (default: catalogue.json beside this script)")
    parser.add_argument("--policy", help="policy text file (default: policy.html beside this script)")
    parser.add_argument("--quiet", action="store_true", help="no line per request on standard error")
    args = parser.parse_args(argv)
    if args.host not in ("127.0.0.1", "::1", "localhost") and not args.host.startswith("127."):
        parser.error("the service listens on a loopback address only")
    try:
        faults = dict(parse_fault_option(text) for text in args.fault)
    except ValueError as error:
        parser.error(str(error))

    server = serve(args.host, args.port, faults, args.catalogue, args.policy, args.quiet)
    if args.port_file:
        temporary = args.port_file + ".tmp"
        with open(temporary, "w") as f:
            f.write("%d\n" % server.server_address[1])
        os.replace(temporary, args.port_file)  # a reader never sees half a number
    # Last: a reader of the address may count on the port file being there.
    print(server.base, flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    finally:
        server.shutdown()
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
