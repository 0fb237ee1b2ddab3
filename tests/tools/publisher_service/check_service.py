"""Checks of the local publisher service: its answers, the faults set at start and
through the control paths, and the port it hands to a script."""

import json
import os
import struct
import subprocess
import sys
import unittest
import urllib.error
import urllib.request
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
SERVICE_DIR = os.path.join(ROOT, "tools", "publisher_service")
sys.path.insert(0, SERVICE_DIR)

import publisher_service  # noqa: E402

LIST_PATHS = publisher_service.LISTS
POLICY = publisher_service.POLICY_PATH


def fetch(url, data=None):
    """(status, body bytes); a closed connection raises."""
    try:
        with urllib.request.urlopen(urllib.request.Request(url, data=data), timeout=10) as answer:
            return answer.status, answer.read()
    except urllib.error.HTTPError as error:
        return error.code, error.read()


def png_size(body):
    """(width, height) from a PNG's header, after checking every chunk's CRC and that the
    pixel data inflates to exactly what the header asks for."""
    if body[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, size = 8, b"", None
    while pos < len(body):
        length, kind = struct.unpack(">I4s", body[pos:pos + 8])
        data = body[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", body[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(kind + data) & 0xFFFFFFFF != crc:
            raise ValueError("bad CRC in %r" % kind)
        if kind == b"IHDR":
            size = struct.unpack(">II", data[:8])
        elif kind == b"IDAT":
            idat += data
        pos += 12 + length
    inflater = zlib.decompressobj()
    total = len(inflater.decompress(idat, 0)) + len(inflater.flush())
    if size is None or total != size[1] * (1 + size[0] * 4):
        raise ValueError("pixel data of %d bytes for %r" % (total, size))
    return size


class Service(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = publisher_service.serve(quiet=True)
        cls.base = cls.server.base

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def setUp(self):
        self.control("reset")

    def control(self, command, data=None, **params):
        query = "&".join("%s=%s" % item for item in params.items())
        status, body = fetch("%s/_control/%s?%s" % (self.base, command, query), data)
        return status, json.loads(body)

    def apps(self, name):
        status, body = fetch(self.base + LIST_PATHS[name])
        self.assertEqual(status, 200)
        return json.loads(body)["data"]["apps"]

    def test_lists_policy_and_icons(self):
        names = set()
        for name in LIST_PATHS:
            apps = self.apps(name)
            self.assertTrue(apps, name)
            for app in apps:
                names.add(app["app_name"])
                self.assertEqual(sorted(app), ["ac_image1", "ac_image2", "app_id", "app_image", "app_link",
                                               "app_name"])
                self.assertIsInstance(app["app_id"], int)
                picture = app["ac_image1"] if name == "chapin" else app["app_image"]
                self.assertTrue(picture.startswith(self.base + "/icons/"), picture)
                status, body = fetch(picture)
                self.assertEqual(status, 200, picture)
                expected = publisher_service.ACTIVITY_SIZE if name == "chapin" else publisher_service.ICON_SIZE
                self.assertEqual(png_size(body), expected)
        self.assertGreaterEqual(len(names), 12)
        status, body = fetch(self.base + POLICY)
        self.assertEqual(status, 200)
        self.assertIn("<p>", json.loads(body)["data"]["p_content"])
        self.assertEqual(fetch(self.base + "/icons/nobody.png")[0], 404)
        self.assertEqual(fetch(self.base + "/port/api/appList?type=3")[0], 404)

    def test_faults_by_control(self):
        cases = [
            # endpoint, fault settings, what the next request of it sees
            ("xin", {"fault": "fail"}, lambda s, b: s == 500),
            ("xin", {"fault": "empty"}, lambda s, b: s == 200 and json.loads(b)["data"]["apps"] == []),
            ("huobao", {"fault": "malformed"}, lambda s, b: s == 200 and not _is_json(b)),
            ("huobao", {"fault": "huge", "size": 9 << 20},
             lambda s, b: len(b) == 9 << 20 and len(json.loads(b)["data"]["apps"]) == 12),
            ("huobao", {"count": 5}, lambda s, b: len(json.loads(b)["data"]["apps"]) == 5),
            ("policy", {"fault": "empty"}, lambda s, b: json.loads(b)["data"]["p_content"] == ""),
            ("icons", {"fault": "malformed"}, lambda s, b: s == 200 and b[:4] == b"\x89PNG" and _not_png(b)),
        ]
        paths = dict(LIST_PATHS, policy=POLICY, icons="/icons/bubble_bakery.png")
        for endpoint, settings, check in cases:
            with self.subTest(endpoint=endpoint, settings=settings):
                self.control("reset")
                status, state = self.control("set", endpoint=endpoint, **settings)
                self.assertEqual(status, 200, state)
                status, body = fetch(self.base + paths[endpoint])
                self.assertTrue(check(status, body), (status, body[:200]))
                # The other lists are not touched.
                self.assertEqual(len(self.apps("tuichu")), 6)

    def test_closed_connection_and_times(self):
        self.control("set", endpoint="tuichu", fault="close", times=2)
        for _ in range(2):
            with self.assertRaises((urllib.error.URLError, ConnectionError, http_remote_closed())):
                fetch(self.base + LIST_PATHS["tuichu"])
        self.assertTrue(self.apps("tuichu"))  # used up: the normal answer again
        status, state = self.control("state")
        self.assertEqual(state["hits"]["tuichu"], 3)
        self.assertEqual(state["faults"], {})

    def test_posted_body_and_count_beyond_the_list(self):
        body = b'{"data": {"apps": [{"app_name": 7, "app_id": "x"}]}}'
        self.assertEqual(self.control("body", data=body, endpoint="chapin", times=1)[0], 200)
        self.assertEqual(fetch(self.base + LIST_PATHS["chapin"]), (200, body))
        self.assertEqual(len(self.apps("chapin")), 3)
        self.control("set", endpoint="xin", count=16)
        names = [app["app_name"] for app in self.apps("xin")]
        self.assertEqual(len(names), 16)
        self.assertEqual(len(set(names)), 16)  # later rounds are renamed
        self.assertEqual(names[7], names[0] + "-2")

    def test_bomb_icon_is_small_but_claims_a_huge_picture(self):
        self.control("set", endpoint="icons/cozy_cat.png", fault="bomb")
        status, body = fetch(self.base + "/icons/cozy_cat.png")
        self.assertEqual(status, 200)
        self.assertLess(len(body), 128 * 1024)
        self.assertEqual(png_size(body), publisher_service.BOMB_SIZE)
        # Only that icon.
        self.assertEqual(png_size(fetch(self.base + "/icons/bubble_bakery.png")[1]), publisher_service.ICON_SIZE)

    def test_bad_control_requests(self):
        for params in ({"endpoint": "nowhere", "fault": "fail"}, {"endpoint": "xin", "fault": "wobbly"},
                       {"endpoint": "xin", "fault": "slow", "delay": "-1"}, {"endpoint": "xin", "colour": "red"}):
            with self.subTest(params=params):
                status, answer = self.control("set", **params)
                self.assertEqual(status, 400)
                self.assertIn("error", answer)
        self.assertEqual(self.control("state")[1]["faults"], {})


class CommandLine(unittest.TestCase):
    def test_port_file_and_start_faults(self):
        port_file = os.path.join(os.environ.get("TMPDIR", "/tmp"), "publisher-port-%d" % os.getpid())
        process = subprocess.Popen([sys.executable, os.path.join(SERVICE_DIR, "publisher_service.py"),
                                    "--quiet", "--port-file", port_file, "--fault", "huobao:empty:times=1",
                                    "--fault", "policy:fail"], stdout=subprocess.PIPE, text=True)
        try:
            base = process.stdout.readline().strip()
            with open(port_file) as f:
                port = int(f.read())
            self.assertEqual(base, "http://127.0.0.1:%d" % port)
            status, body = fetch(base + LIST_PATHS["huobao"])
            self.assertEqual(json.loads(body)["data"]["apps"], [])
            status, body = fetch(base + LIST_PATHS["huobao"])
            self.assertEqual(len(json.loads(body)["data"]["apps"]), 12)
            self.assertEqual(fetch(base + POLICY)[0], 500)
        finally:
            process.terminate()
            process.wait(10)
            process.stdout.close()
            if os.path.exists(port_file):
                os.remove(port_file)

    def test_bad_options_refused(self):
        for option in (["--fault", "xin"], ["--fault", "xin:wobbly"], ["--fault", "xin:slow:speed=3"],
                       ["--host", "0.0.0.0"]):
            with self.subTest(option=option):
                run = subprocess.run([sys.executable, os.path.join(SERVICE_DIR, "publisher_service.py")] + option,
                                     capture_output=True, text=True, timeout=10)
                self.assertEqual(run.returncode, 2, run.stderr)


def _is_json(body):
    try:
        json.loads(body)
        return True
    except ValueError:
        return False


def _not_png(body):
    try:
        png_size(body)
        return False
    except (ValueError, struct.error):
        return True


def http_remote_closed():
    import http.client
    return http.client.RemoteDisconnected


if __name__ == "__main__":
    unittest.main()
