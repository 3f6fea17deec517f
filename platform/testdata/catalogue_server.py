#!/usr/bin/env python3
"""A catalogue service for the catalogue's tests, on 127.0.0.1 only.

Serves https (the self-signed certificate beside this file, which the tests
trust) and plain http (which the app must refuse) on ports of the system's
choosing, prints "https PORT" and "http PORT" on stdout once both listen,
and appends each request's scheme and path, a line each, to the log file
given as the first argument. Ends when stdin closes (the test ends).

Paths below /appinfo/ name the answer; the query is ignored:
  three   three apps, three icons and the shared "more" picture
  two     two apps (fewer than the slots)
  links   an http link, a javascript: link and a market link
  types   wrong types in each entry, and one good entry last
  icon404 the first icon does not exist, the second is huge, the third big
  bad     no JSON
  slow    answers after 30 s
  endless an answer that never ends
  tohttp  a redirect to the plain http server
  httpicons  three apps whose pictures are on the plain http server
Pictures below /img/ are small PNGs of one colour each; /img/big.png is
longer than any picture may be, /img/huge.png a small file whose header
says it is 30000 pixels a side.
"""
import http.server
import json
import os
import ssl
import struct
import sys
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
LOG = sys.argv[1]
PORTS = {}
LOG_LOCK = threading.Lock()

COLOURS = {"a": (230, 60, 60), "b": (60, 200, 90), "c": (60, 90, 230), "more": (250, 200, 40)}


def png(rgb, size=8, claimed=None):
    """A size x size PNG of one colour; `claimed` puts another size in its header."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    row = b"\x00" + bytes(rgb) * size
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", claimed or size, claimed or size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * size)) + chunk(b"IEND", b""))


def answer(name):
    base = "https://127.0.0.1:%d/img/" % PORTS["https"]
    app = lambda i, icon: {"link": "https://example.com/app%d" % i, "icon": icon}
    if name == "three":
        return {"apps": [app(0, "a.png"), app(1, "b.png"), app(2, "c.png")],
                "baseUrl": base, "more": "more.png", "extra": [1, 2]}
    if name == "two":
        return {"apps": [app(0, "a.png"), app(1, "b.png")], "baseUrl": base, "more": "more.png"}
    if name == "links":
        return {"apps": [{"link": "http://example.com/plain", "icon": "a.png"},
                         {"link": "javascript:alert(1)", "icon": "b.png"},
                         {"link": "market://details?id=com.example.three", "icon": "c.png"}],
                "baseUrl": base, "more": "more.png"}
    if name == "types":
        return {"apps": [5, {"link": 7, "icon": "a.png"},
                         {"link": "https://example.com/app2", "icon": "c.png"}],
                "baseUrl": base, "more": 3}
    if name == "icon404":
        return {"apps": [app(0, "missing.png"), app(1, "huge.png"), app(2, "big.png")],
                "baseUrl": base, "more": "more.png"}
    if name == "httpicons":
        return {"apps": [app(0, "a.png"), app(1, "b.png"), app(2, "c.png")],
                "baseUrl": "http://127.0.0.1:%d/img/" % PORTS["http"], "more": "more.png"}
    return None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, code, body, kind="application/json"):
        self.send_response(code)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        scheme = self.server.scheme
        with LOG_LOCK, open(LOG, "a") as log:
            log.write("%s %s\n" % (scheme, self.path))
        path = self.path.split("?")[0]
        try:
            if path.startswith("/img/"):
                name = path[5:].rsplit(".", 1)[0]
                if name == "big":
                    return self.send(200, b"\x89PNG" + b"\x00" * (3 * 1024 * 1024), "image/png")
                if name == "huge":
                    return self.send(200, png(COLOURS["a"], claimed=30000), "image/png")
                if name not in COLOURS:
                    return self.send(404, b"not here", "text/plain")
                return self.send(200, png(COLOURS[name]), "image/png")
            name = path[len("/appinfo/"):].rsplit(".", 1)[0]
            if name == "bad":
                return self.send(200, b"{\"apps\": [ not json")
            if name == "slow":
                time.sleep(30)
                return self.send(200, b"{}")
            if name == "endless":
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.end_headers()
                self.wfile.write(b"{\"apps\": [")
                while True:
                    self.wfile.write(b"{\"link\": \"https://example.com\"}, " * 512)
            if name == "tohttp":
                self.send_response(302)
                self.send_header("Location",
                                 "http://127.0.0.1:%d/appinfo/three.php" % PORTS["http"])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            body = answer(name)
            if body is None:
                return self.send(404, b"not here", "text/plain")
            return self.send(200, json.dumps(body).encode())
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def serve(scheme):
    server = Server(("127.0.0.1", 0), Handler)
    server.scheme = scheme
    if scheme == "https":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(HERE, "catalogue_server.pem"),
                                os.path.join(HERE, "catalogue_server.key"))
        server.socket = context.wrap_socket(server.socket, server_side=True)
    PORTS[scheme] = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()


serve("https")
serve("http")
print("https %d" % PORTS["https"])
print("http %d" % PORTS["http"], flush=True)
sys.stdin.read()
