#!/usr/bin/env python3
"""The web services' peer for the tests: one HTTPS server on loopback that plays the master
server (games listed, unlisted and fetched), the statistics and league services and the update
list. Its certificate is signed by a test authority it makes itself (ca.pem in the folder given).

    web_peer.py FOLDER      writes FOLDER/ca.pem, then FOLDER/port once it serves

Every request is logged; the tests read and steer it through two paths:
    GET  /_log              the requests so far, one a line: method, path and body, tab-separated
    POST /_reply            key=<ACTION or path>&reply=<text>: the canned reply for that key from
                            now on (an empty reply removes it). Special replies: "__HANG__" waits
                            8 s before answering; "__BIG__" sends 2 MiB.
"""
import math
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FOLDER = sys.argv[1]
LOCK = threading.Lock()
LOG = []
REPLIES = {}
GAMES = {}  # "address:port" -> [id, name]
NEXT_ID = [41]


def key_digits(n):
    # The key both sides derive from n: n times pi plus e, fifteen significant digits.
    text = "%.15g" % abs(n * math.pi + math.e)
    return "".join(c for c in text if c in "123456789")[:9]


def convert_text(data, n, direction):
    key = key_digits(n)
    out = bytearray()
    for i, b in enumerate(data):
        d = int(key[i % len(key)])
        out.append((b + d) % 256 if direction == 0 else (b - d) % 256)
    return bytes(out)


def make_certificates():
    def run(*args):
        subprocess.run(["openssl", *args], check=True, cwd=FOLDER,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Test CA",
        "-keyout", "ca.key", "-out", "ca.pem")
    run("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
        "server.key", "-out", "server.csr")
    with open(os.path.join(FOLDER, "san.cnf"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-days", "2", "-extfile", "san.cnf", "-out", "server.pem")


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, body, status=200):
        if body == b"__HANG__":
            time.sleep(8)
            body = b"OK:late"
        elif body == b"__BIG__":
            body = b"OK:" + b"x" * (2 << 20)
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with LOCK:
            LOG.append("GET\t%s\t" % self.path)
            if self.path == "/_log":
                return self.answer("\n".join(LOG[:-1]).encode("latin-1"))
            reply = REPLIES.get(self.path)
        if reply is None:
            return self.answer(b"not here", 404)
        self.answer(reply)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        form = urllib.parse.parse_qs(body.decode("latin-1"), keep_blank_values=True,
                                     encoding="latin-1")
        field = lambda name, default="": form.get(name, [default])[0]
        if self.path == "/_reply":
            with LOCK:
                if field("reply"):
                    REPLIES[field("key")] = field("reply").encode("latin-1")
                else:
                    REPLIES.pop(field("key"), None)
            return self.answer(b"OK:")
        action = field("ACTION")
        with LOCK:
            LOG.append("POST\t%s\t%s\t%s" % (self.path, body.decode("latin-1"),
                                              self.headers.get("Content-type", "")))
            canned = REPLIES.get(action + ":" + field("GETTYPE")) or REPLIES.get(action)
            if canned is not None and canned.startswith(b"SCRAMBLE:"):
                reply = b"OK:" + convert_text(canned[9:], int(field("SEED")), 0)
            elif canned is not None:
                reply = canned
            elif action == "ADDGAME":
                address = "%s:%s" % (self.client_address[0], field("PORT"))
                if address not in GAMES:
                    GAMES[address] = [NEXT_ID[0], field("USER")]
                    NEXT_ID[0] += 1
                reply = ("OK:QVS\r\n%d" % GAMES[address][0]).encode()
            elif action == "DELETEGAME":
                GAMES.pop("%s:%s" % (self.client_address[0], field("PORT")), None)
                reply = b"OK:"
            elif action == "GETLIST" and field("GETTYPE") == "IP":
                wanted = int(field("GID", "-1"))
                found = [a for a, (i, _) in GAMES.items() if i == wanted]
                seed = int(field("SEED"))
                reply = b"OK:" + convert_text(found[0].encode(), seed, 0) if found else b"ERR404"
            elif action == "GETLIST":
                seed = int(field("SEED"))
                lines = "".join("%s\r\n%s\r\n" % (a, n) for a, (_, n) in GAMES.items())
                reply = b"OK:" + convert_text(lines.encode("latin-1"), seed, 0)
            elif action == "GETMYIP":
                reply = ("OK:%s" % self.client_address[0]).encode()
            elif action == "MAPS":
                reply = b"OK:Maps\\league_one\r\nMaps\\league_two"
            else:
                reply = b"OK:"
        self.answer(reply)


def leave_with_parent(parent):
    # A test that crashed cannot stop its peer: the peer goes when its parent does.
    while os.getppid() == parent:
        time.sleep(0.2)
    os._exit(0)


def main():
    threading.Thread(target=leave_with_parent, args=(os.getppid(),), daemon=True).start()
    make_certificates()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(FOLDER, "server.pem"), os.path.join(FOLDER, "server.key"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    port_file = os.path.join(FOLDER, "port")
    with open(port_file + ".part", "w") as f:
        f.write("%d\n" % server.server_address[1])
    os.rename(port_file + ".part", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
