#!/usr/bin/env python3
"""The update service's peer for the tests: one HTTPS server on loopback that serves the files
of a folder, with range requests. Its certificate is signed by a test authority it makes
itself (ca.pem in the state folder).

    update_peer.py STATE ROOT    writes STATE/ca.pem, then STATE/port once it serves ROOT

Every request is logged; the tests read and steer it through these paths:
    GET  /_log           the requests so far, one a line: path and Range header, tab-separated
    POST /_drop?PATH     the next full answer for PATH sends half its body and drops the line
    POST /_badrange?PATH the next range answer for PATH names another range than asked
    POST /_nolength?PATH the next answer for PATH sends no Content-Length
"""
import os
import re
import ssl
import subprocess
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

STATE, ROOT = sys.argv[1], os.path.abspath(sys.argv[2])
LOCK = threading.Lock()
LOG = []
ONCE = {"drop": set(), "badrange": set(), "nolength": set()}


def make_certificates():
    def run(*args):
        subprocess.run(["openssl", *args], check=True, cwd=STATE,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Test CA",
        "-keyout", "ca.key", "-out", "ca.pem")
    run("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
        "server.key", "-out", "server.csr")
    with open(os.path.join(STATE, "san.cnf"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-days", "2", "-extfile", "san.cnf", "-out", "server.pem")


def take(kind, path):
    with LOCK:
        if path in ONCE[kind]:
            ONCE[kind].discard(path)
            return True
    return False


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        kind, _, path = self.path[2:].partition("?")
        length = int(self.headers.get("Content-Length", "0"))
        self.rfile.read(length)
        if kind not in ONCE:
            self.send_body(404, b"")
            return
        with LOCK:
            ONCE[kind].add(path)
        self.send_body(200, b"OK")

    def do_GET(self):
        if self.path == "/_log":
            with LOCK:
                text = "".join("%s\t%s\n" % entry for entry in LOG)
            self.send_body(200, text.encode())
            return
        ranged = self.headers.get("Range", "")
        with LOCK:
            LOG.append((self.path, ranged))
        file = os.path.normpath(os.path.join(ROOT, self.path.lstrip("/")))
        if not file.startswith(os.path.abspath(ROOT)) or not os.path.isfile(file):
            self.send_body(404, b"not here")
            return
        with open(file, "rb") as f:
            data = f.read()
        m = re.fullmatch(r"bytes=(\d+)-", ranged)
        if m and int(m.group(1)) < len(data):
            first = int(m.group(1))
            shown = first + 1 if take("badrange", self.path) else first
            self.send_body(206, data[first:], [("Content-Range", "bytes %d-%d/%d"
                                                % (shown, len(data) - 1, len(data)))])
            return
        if take("nolength", self.path):
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)
            self.close_connection = True
            return
        if take("drop", self.path):
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.send_body(200, data)


def main():
    make_certificates()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(STATE, "server.pem"), os.path.join(STATE, "server.key"))
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(os.path.join(STATE, "port.tmp"), "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(os.path.join(STATE, "port.tmp"), os.path.join(STATE, "port"))
    server.serve_forever()


if __name__ == "__main__":
    main()
